/*
 * Tests CPtxAuxDataProvider and the CPtxAuxData object it hands out, driving them through a
 * fakeptx::CProvider. The fake's objects can be told to fail creation, forget a function name,
 * fail a call with a given status or answer with a chosen value. Create must succeed before
 * OpenFile, Close or AuxData can work, and each failure returns false with a fixed message in the
 * error string. The cases fix the exact text for each creation result, call status and exception,
 * and how UTF-8 paths and UTF-16 titles are converted.
 */
#include "formats/CPtxAuxDataProvider.h"
#include "formats/FakePtxProvider.h"

#include <gtest/gtest.h>

namespace {

using fakeptx::CProvider;

CProvider Document()
{
    // Title with blanks at both ends, dated 2004/7/9, with no pages. The blanks let the title test
    // show that the title is not trimmed.
    return CProvider(u"  Deposition of Jane Smith ", 2004, 7, 9, {});
}

TEST(CPtxAuxDataProvider, CreationFailuresNameTheClass)
{
    const struct {
        EPtxCreate result;
        const char* text;
    } cases[] = {
        {EPtxCreate::NotRegistered, "Class 'EtxAuxDataProvider' not found in Registry."},
        {EPtxCreate::NoDispatch, "Class 'EtxAuxDataProvider' does not have interface 'IDispatch'."},
        {EPtxCreate::Failed, "Class 'EtxAuxDataProvider' not found - unexpected error."},
    };
    // Each creation result maps to its own message naming the class.
    for (const auto& each : cases) {
        CProvider provider = Document();
        provider.auxCreate = each.result;
        CPtxAuxDataProvider aux;
        std::string error;
        EXPECT_FALSE(aux.Create(provider, error));
        EXPECT_EQ(error, each.text);
    }
    // The provider from GetPtxProvider makes Create fail as not registered, and this uncreated aux
    // object is reused in the loop below.
    CPtxAuxDataProvider aux;
    std::string error;
    EXPECT_FALSE(aux.Create(GetPtxProvider(), error));
    EXPECT_EQ(error, "Class 'EtxAuxDataProvider' not found in Registry.");

    // When the object cannot resolve OpenFile or Close to an ID, Create fails and names that
    // function.
    for (const char* name : {"OpenFile", "Close"}) {
        CProvider provider = Document();
        provider.auxProvider->Forget(name);
        EXPECT_FALSE(aux.Create(provider, error));
        EXPECT_EQ(error,
                  std::string("Class 'EtxAuxDataProvider' won't give us an integer ID for function '") +
                      name + "'");
    }
}

TEST(CPtxAuxDataProvider, OperationsBeforeCreationFail)
{
    // Without a successful Create, each operation returns false with a message saying the object
    // is not initialised.
    CPtxAuxDataProvider aux;
    std::string error;
    EXPECT_FALSE(aux.OpenFile("/t/dep.ptx", error));
    EXPECT_EQ(error, "Cannot open PTX file: AuxDataProvider object is not correctly initialised");
    EXPECT_FALSE(aux.Close(error));
    EXPECT_EQ(error, "Cannot close PTX file: AuxDataProvider object is not correctly initialised");
    CPtxAuxData data;
    EXPECT_FALSE(aux.AuxData(data, error));
    EXPECT_EQ(error, "Cannot return 'AuxData' object: 'AuxDataProvider' object is not correctly initialised");
}

TEST(CPtxAuxDataProvider, OpenFilePassesThePathAndReportsFailures)
{
    CProvider provider = Document();
    CPtxAuxDataProvider aux;
    // Starts as "stale" to show that a successful call clears the error string.
    std::string error = "stale";
    ASSERT_TRUE(aux.Create(provider, error));
    ASSERT_TRUE(aux.OpenFile("/t/d\xc3\xa9p.ptx", error));
    EXPECT_EQ(error, "");
    // The UTF-8 path reaches the object as UTF-16, followed by an empty second argument.
    EXPECT_EQ(provider.auxProvider->lastArguments, (std::vector<PtxValue>{u"/t/d\u00e9p.ptx", u""}));
    // A byte sequence that is not valid UTF-8 fails conversion with its own message.
    EXPECT_FALSE(aux.OpenFile("/t/\xff.ptx", error));
    EXPECT_EQ(error, "Cannot convert LString parameters to Wide Char strings");

    // Overflow has no message of its own and shares "Unexpected error" with Unexpected. OpenFile
    // and Close map statuses the same way.
    const struct {
        EPtxStatus status;
        const char* text;
    } cases[] = {{EPtxStatus::MemberNotFound, "Member not found"},
                 {EPtxStatus::BadVarType, "Bad variable type"},
                 {EPtxStatus::BadParamCount, "Bad parameter count"},
                 {EPtxStatus::Overflow, "Unexpected error"},
                 {EPtxStatus::Unexpected, "Unexpected error"}};
    for (const auto& each : cases) {
        provider.auxProvider->Fail("OpenFile", each.status);
        EXPECT_FALSE(aux.OpenFile("/t/dep.ptx", error));
        EXPECT_EQ(error, each.text);
        provider.auxProvider->Fail("Close", each.status);
        EXPECT_FALSE(aux.Close(error));
        EXPECT_EQ(error, each.text);
    }
    // An exception from Close is reported only as "Exception", unlike the long message OpenFile
    // gives in the next test.
    provider.auxProvider->Fail("Close", EPtxStatus::Exception);
    EXPECT_FALSE(aux.Close(error));
    EXPECT_EQ(error, "Exception");
}

TEST(CPtxAuxDataProvider, AnExceptionInOpenFileGivesItsReasonAndCode)
{
    // The exception message gives the description, then the code both as signed decimal and as
    // hex. A missing description leaves the reason line empty. A description that cannot be
    // converted, such as a lone high surrogate, switches to the wording that says no reason was
    // supplied.
    const struct {
        std::optional<std::u16string> description;
        const char* text;
    } cases[] = {
        {u"File is damaged",
         "RealLegal's module for reading .ptx files threw an exception.\n\nThe reason supplied was as "
         "follows:\n\t"
         "File is damaged\n\nThe error code supplied was:\n\t-2147467259 (0x80004005)"},
        {std::nullopt,
         "RealLegal's module for reading .ptx files threw an exception.\n\nThe reason supplied was as "
         "follows:\n\t"
         "\n\nThe error code supplied was:\n\t-2147467259 (0x80004005)"},
        {std::u16string(1, u'\xd800'),
         "RealLegal's module for reading .ptx files threw an exception.\n\nA reason for the exception was "
         "not "
         "supplied.\nThe error code supplied was:\n\t-2147467259 (0x80004005)"},
    };
    for (const auto& each : cases) {
        CProvider provider = Document();
        provider.auxProvider->On("OpenFile",
                                 [&](const std::vector<PtxValue>&, PtxValue&, SPtxException& exception) {
                                     exception.description = each.description;
                                     // The unsigned code is stored as int32, which is why the
                                     // expected text shows it as negative.
                                     exception.iCode = static_cast<std::int32_t>(0x80004005u);
                                     return EPtxStatus::Exception;
                                 });
        CPtxAuxDataProvider aux;
        std::string error;
        ASSERT_TRUE(aux.Create(provider, error));
        EXPECT_FALSE(aux.OpenFile("/t/dep.ptx", error));
        EXPECT_EQ(error, each.text);
    }
}

TEST(CPtxAuxDataProvider, AuxDataGivesTitleAndDate)
{
    CProvider provider = Document();
    CPtxAuxDataProvider aux;
    std::string error;
    ASSERT_TRUE(aux.Create(provider, error));
    CPtxAuxData data;
    ASSERT_TRUE(aux.AuxData(data, error));
    std::string title;
    int year = 0, month = 0, day = 0;
    EXPECT_TRUE(data.GetTitle(title, error));
    // The title comes back as stored, blanks included.
    EXPECT_EQ(title, "  Deposition of Jane Smith ");
    EXPECT_TRUE(data.GetYear(year, error) && data.GetMonth(month, error) && data.GetDay(day, error));
    // Year, month and day are packed into one number, so a single comparison checks all three.
    EXPECT_EQ(year * 10000 + month * 100 + day, 20040709);

    // Characters that have a single-byte form are converted to it, and one without becomes '?'. A
    // lone low surrogate cannot be translated, so GetTitle fails.
    provider.auxData->Answer("Title", std::u16string(u"caf\u00e9 \u2014 \u4e2d"));
    EXPECT_TRUE(data.GetTitle(title, error));
    EXPECT_EQ(title, "caf\xe9 \x97 ?");
    provider.auxData->Answer("Title", std::u16string(1, u'\xdc00'));
    EXPECT_FALSE(data.GetTitle(title, error));
    EXPECT_EQ(error, "Invoke failed: Cannot translate string of 'wide characters'");
    // A string where an integer is expected fails as a bad var type.
    provider.auxData->Answer("Year", std::u16string(u"2004"));
    EXPECT_FALSE(data.GetYear(year, error));
    EXPECT_EQ(error, "Invoke failed: Bad var type");

    // Calls on the AuxData object put "Invoke failed: " before the status text.
    const struct {
        EPtxStatus status;
        const char* text;
    } invokeCases[] = {{EPtxStatus::MemberNotFound, "Invoke failed: Member not found"},
                       {EPtxStatus::NoNamedArgs, "Invoke failed: No named arguments"},
                       {EPtxStatus::BadVarType, "Invoke failed: Bad var type"},
                       {EPtxStatus::Exception, "Invoke failed: Exception"},
                       {EPtxStatus::Overflow, "Invoke failed: Overflow"},
                       {EPtxStatus::BadParamCount, "Invoke failed: Bad parameter count"},
                       {EPtxStatus::Unexpected, "Invoke failed: Unexpected error"}};
    for (const auto& each : invokeCases) {
        provider.auxData->Fail("Day", each.status);
        EXPECT_FALSE(data.GetDay(day, error));
        EXPECT_EQ(error, each.text);
    }
}

TEST(CPtxAuxDataProvider, AuxDataFailures)
{
    // Getting the AuxData object from the provider reports the bare status text, without the
    // Invoke prefix.
    const struct {
        EPtxStatus status;
        const char* text;
    } cases[] = {{EPtxStatus::MemberNotFound, "Member not found"},
                 {EPtxStatus::NoNamedArgs, "No named arguments"},
                 {EPtxStatus::Overflow, "Overflow"},
                 {EPtxStatus::Exception, "Exception"},
                 {EPtxStatus::Unexpected, "Unexpected error"}};
    CPtxAuxData data;
    std::string error;
    for (const auto& each : cases) {
        CProvider provider = Document();
        provider.auxProvider->Fail("AuxData", each.status);
        CPtxAuxDataProvider aux;
        ASSERT_TRUE(aux.Create(provider, error));
        EXPECT_FALSE(aux.AuxData(data, error));
        EXPECT_EQ(error, each.text);
    }
    CProvider provider = Document();
    // With the AuxData name forgotten, the lookup fails as "Unknown name".
    provider.auxProvider->Forget("AuxData");
    CPtxAuxDataProvider aux;
    ASSERT_TRUE(aux.Create(provider, error));
    EXPECT_FALSE(aux.AuxData(data, error));
    EXPECT_EQ(error, "Failed to get interface 'AuxData': Unknown name");
    // Any other lookup status, here Unexpected, is reported as "Unknown error".
    provider.auxProvider->missingNameStatus = EPtxStatus::Unexpected;
    EXPECT_FALSE(aux.AuxData(data, error));
    EXPECT_EQ(error, "Failed to get interface 'AuxData': Unknown error");
}

}  // namespace
