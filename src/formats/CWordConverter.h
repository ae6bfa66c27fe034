#pragma once

#include <chrono>
#include <string>

class IImportLog;

// Turns a Word document into plain Windows-1252 text by running wvWare with its text configuration. The
// text goes into a file of the caller's choosing; Convert returns once the converter has finished.
class CWordConverter {
public:
    static constexpr const char* kDefaultProgram = "wvWare";
    static constexpr const char* kSystemConfiguration = "/usr/share/wv/wvText.xml";
    static constexpr const char* kConfigurationName = "wvText.xml";

    CWordConverter(IImportLog* log, std::string supportDirectory);

    // True when the converter ran and succeeded; otherwise the reason is logged and kept as the last error,
    // and no text file is left behind.
    bool Convert(const std::string& documentPath, const std::string& textPath);
    const std::string& GetLastError() const { return m_szLastError; }

    // The program to run (looked up on PATH when it has no slash) and how long it may take.
    void SetProgram(std::string program) { m_szProgram = std::move(program); }
    void SetTimeLimit(std::chrono::milliseconds limit) { m_timeLimit = limit; }

    // wvText.xml in the support directory when there is one, else the one installed with wvWare.
    std::string ConfigurationPath() const;
    // The converter's arguments as one line, for messages: "-x CONFIG -c CP1252 DOCUMENT > TEXT".
    std::string ParameterString(const std::string& documentPath, const std::string& textPath) const;

private:
    bool Fail(const std::string& message);

    IImportLog* m_pLog;
    std::string m_szSupportDirectory;
    std::string m_szProgram = kDefaultProgram;
    std::chrono::milliseconds m_timeLimit = std::chrono::minutes(5);
    std::string m_szLastError;
};

// The message for a converter that could not be started, by the system error that stopped it.
std::string ConverterStartFailure(int error, const std::string& parameters);
