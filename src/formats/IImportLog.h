#pragma once

#include <cstdarg>
#include <cstdio>
#include <string>

// Where the source adapters write their lines of the importer's HTML log. The importer hands its own log
// to them through this face, so that the adapters do not depend on the importer.
class IImportLog {
public:
    virtual ~IImportLog() = default;

    // One paragraph of the log; the text is written as it stands.
    virtual void Paragraph(const std::string& text) = 0;

    void ParagraphF(const char* format, ...) __attribute__((format(printf, 2, 3)))
    {
        va_list args;
        va_start(args, format);
        Paragraph(FormatV(format, args));
        va_end(args);
    }

    // One paragraph: the prefix, then the formatted text.
    void PrefixedParagraphV(const char* prefix, const char* format, va_list args)
    {
        Paragraph(prefix + FormatV(format, args));
    }

    static std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)))
    {
        va_list args;
        va_start(args, format);
        std::string text = FormatV(format, args);
        va_end(args);
        return text;
    }

    static std::string FormatV(const char* format, va_list args)
    {
        va_list copy;
        va_copy(copy, args);
        int length = std::vsnprintf(nullptr, 0, format, copy);
        va_end(copy);
        if (length <= 0) {
            return {};
        }
        std::string text(static_cast<std::size_t>(length), '\0');
        std::vsnprintf(text.data(), text.size() + 1, format, args);
        return text;
    }
};
