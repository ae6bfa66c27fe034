/*
 * Stands in for the PTX provider, so code that reads a document through IPtxObject can be tested
 * without the real library. CObject dispatches by name: GetIDOfName turns a name into its position
 * in a sorted map, and Invoke finds the handler again by that position and records the call and
 * its arguments. CProvider wires an aux-data object that answers the title and date parts, and a
 * transcript object whose Page member builds page objects on demand. Those page objects in turn
 * build line objects from the SPage and SLine descriptions, whose status fields let a test make a
 * single call fail. CInstalled sets the provider for one scope and clears it afterwards.
 */
#pragma once

#include "formats/IPtxProvider.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// A RealLegal provider for tests: a document described by title, date and pages, whose every member can be
// made to fail.
namespace fakeptx {

class CObject : public IPtxObject {
public:
    using Handler = std::function<EPtxStatus(const std::vector<PtxValue>&, PtxValue&, SPtxException&)>;

    // Replaces any handler already set for the name. Adding or removing a name shifts the ids of
    // the names sorted after it, so an id is only good until the next On or Forget.
    void On(const std::string& name, Handler handler) { m_handlers[name] = std::move(handler); }
    // The value is captured by copy, so every call returns the same value.
    void Answer(const std::string& name, PtxValue value)
    {
        On(name, [value](const std::vector<PtxValue>&, PtxValue& result, SPtxException&) {
            result = value;
            return EPtxStatus::Ok;
        });
    }
    // The handler returns the status without touching the result.
    void Fail(const std::string& name, EPtxStatus status)
    {
        On(name, [status](const std::vector<PtxValue>&, PtxValue&, SPtxException&) { return status; });
    }
    // After this, GetIDOfName answers missingNameStatus for the name.
    void Forget(const std::string& name) { m_handlers.erase(name); }

    EPtxStatus GetIDOfName(const std::string& name, int& id) override
    {
        auto found = m_handlers.find(name);
        if (found == m_handlers.end()) {
            return missingNameStatus;
        }
        // The id is the name's index in alphabetical order. For example, with Close and OpenFile
        // set, Close is 0 and OpenFile is 1.
        id = static_cast<int>(std::distance(m_handlers.begin(), found));
        return EPtxStatus::Ok;
    }
    EPtxStatus Invoke(int id, EPtxInvoke, const std::vector<PtxValue>& arguments, PtxValue& result,
                      SPtxException& exception) override
    {
        // Expects an id that GetIDOfName returned since the handler map last changed.
        auto handler = std::next(m_handlers.begin(), id);
        calls.push_back(handler->first);
        lastArguments = arguments;
        return handler->second(arguments, result, exception);
    }

    std::vector<std::string> calls;
    std::vector<PtxValue> lastArguments;
    // What GetIDOfName answers for a name that has no handler. A test may change it.
    EPtxStatus missingNameStatus = EPtxStatus::UnknownName;

private:
    std::map<std::string, Handler> m_handlers;
};

struct SLine {
    std::u16string text;
    EPtxStatus lineCall = EPtxStatus::Ok;  // how the page's Line call ends
    EPtxStatus textGet = EPtxStatus::Ok;   // how reading Text ends
    bool bPresent = true;                  // false: Line answers with no object
};

struct SPage {
    int iPageNum = 0;
    std::vector<SLine> lines;
};

class CProvider : public IPtxProvider {
public:
    // The handlers capture this and read pages when they are called. So a test may edit pages
    // after construction, and NumPages follows the edit.
    CProvider(const std::u16string& title, int year, int month, int day, std::vector<SPage> documentPages)
        : pages(std::move(documentPages))
    {
        auxData->Answer("Title", title);
        auxData->Answer("Year", std::int32_t{year});
        auxData->Answer("Month", std::int32_t{month});
        auxData->Answer("Day", std::int32_t{day});
        for (const char* name : {"OpenFile", "Close"}) {
            auxProvider->Answer(name, std::monostate{});
            transcript->Answer(name, std::monostate{});
        }
        auxProvider->Answer("AuxData", PtxObjectPtr(auxData));
        transcript->On("NumPages", [this](const std::vector<PtxValue>&, PtxValue& result, SPtxException&) {
            result = static_cast<std::int32_t>(pages.size());
            return EPtxStatus::Ok;
        });
        transcript->On("Page",
                       [this](const std::vector<PtxValue>& arguments, PtxValue& result, SPtxException&) {
                           // Page takes a 0-based index into pages, not a page number. at() throws
                           // on an index out of range.
                           result = PtxObjectPtr(MakePage(pages.at(std::get<std::int32_t>(arguments.at(0)))));
                           return EPtxStatus::Ok;
                       });
    }

    CProvider(const CProvider&) = delete;  // the handlers hold this object's address
    CProvider& operator=(const CProvider&) = delete;

    // Any class other than AuxDataProvider gets the transcript. If the configured status is not
    // Ok, the object argument is left as it was.
    EPtxCreate CreateInstance(EPtxClass which, PtxObjectPtr& object) override
    {
        bool aux = which == EPtxClass::AuxDataProvider;
        EPtxCreate result = aux ? auxCreate : transcriptCreate;
        if (result == EPtxCreate::Ok) {
            object = aux ? PtxObjectPtr(auxProvider) : PtxObjectPtr(transcript);
        }
        return result;
    }

    std::vector<SPage> pages;
    // Set auxCreate or transcriptCreate to make creating that object fail.
    EPtxCreate auxCreate = EPtxCreate::Ok;
    EPtxCreate transcriptCreate = EPtxCreate::Ok;
    std::shared_ptr<CObject> auxProvider = std::make_shared<CObject>();
    std::shared_ptr<CObject> auxData = std::make_shared<CObject>();
    std::shared_ptr<CObject> transcript = std::make_shared<CObject>();

private:
    // The Line handler keeps a reference to the SPage. A page object must therefore not be used
    // after pages is changed in a way that moves or drops that element.
    static std::shared_ptr<CObject> MakePage(const SPage& page)
    {
        auto object = std::make_shared<CObject>();
        object->Answer("PageNum", std::int32_t{page.iPageNum});
        object->Answer("NumLines", static_cast<std::int32_t>(page.lines.size()));
        object->On("Line", [&page](const std::vector<PtxValue>& arguments, PtxValue& result, SPtxException&) {
            // Line numbers are 1-based: argument 1 reads lines[0].
            const SLine& line = page.lines.at(std::get<std::int32_t>(arguments.at(0)) - 1);
            if (line.lineCall != EPtxStatus::Ok) {
                return line.lineCall;
            }
            // When bPresent is false, the call succeeds but returns an empty object pointer.
            result = line.bPresent ? MakeLine(line) : PtxObjectPtr();
            return EPtxStatus::Ok;
        });
        return object;
    }

    static PtxObjectPtr MakeLine(const SLine& line)
    {
        auto object = std::make_shared<CObject>();
        // Every line object reports line number 1, whatever its position on the page.
        object->Answer("LineNum", std::int32_t{1});
        if (line.textGet == EPtxStatus::Ok) {
            object->Answer("Text", line.text);
        } else {
            object->Fail("Text", line.textGet);
        }
        return object;
    }
};

// Installs a provider for the life of a test.
class CInstalled {
public:
    // The destructor clears the provider, so the provider must outlive this object.
    explicit CInstalled(IPtxProvider& provider) { SetPtxProvider(&provider); }
    ~CInstalled() { SetPtxProvider(nullptr); }
    CInstalled(const CInstalled&) = delete;
    CInstalled& operator=(const CInstalled&) = delete;
};

}  // namespace fakeptx
