#include "Command.h"

#include "package/KapInspection.h"

#include <cstdio>

namespace {

class CInfoCommand : public Command {
public:
    const char* Name() const override { return "info"; }
    const char* Summary() const override
    {
        return "Show a package's comments, its members, and whether its fingerprints match its stored DOM";
    }

    void Configure(CLI::App& sub) override
    {
        sub.add_option("PACKAGE", m_szPackage, "The package (.kap) to inspect")->required();
    }

    int Run(const SGlobalOptions&, CHeadlessApp&) override
    {
        SKapInspection inspection;
        std::string error;
        if (!InspectKapFile(m_szPackage, inspection, error)) {
            std::fprintf(stderr, "kapmaker info: %s\n", error.c_str());
            return 1;
        }
        std::printf("Package: %s\n", m_szPackage.c_str());
        for (const CommentsElement& field : inspection.comments)
            if (!field.first.empty())
                std::printf("  %-22s %s\n", (field.first + ":").c_str(), field.second.c_str());
        std::printf("Members: %zu\n", inspection.members.size());
        for (const SKapMember& member : inspection.members)
            std::printf("  %-32s %12llu bytes (%llu stored)\n", member.szName.c_str(),
                        static_cast<unsigned long long>(member.iSize),
                        static_cast<unsigned long long>(member.iCompressedSize));
        std::printf("Fingerprint of the stored DOM: %s\n",
                    inspection.bHasDom ? inspection.szDomFingerprint.c_str() : "(no transcript.xml member)");
        std::printf("Fingerprint in the EEX header:  %s\n",
                    inspection.bHasEex ? inspection.szEexFingerprint.c_str() : "(no transcript.eex member)");
        std::printf("Fingerprint in the comments:    %s\n", inspection.szCommentsFingerprint.c_str());
        if (!inspection.FingerprintsAgree()) {
            std::printf("Verification: FAILED - the fingerprints do not agree\n");
            return 1;
        }
        std::printf("Verification: OK\n");
        return 0;
    }

private:
    std::string m_szPackage;
};

}  // namespace

KAP_REGISTER_COMMAND(CInfoCommand);
