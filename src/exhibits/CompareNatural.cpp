/*
 * Lower-cases both names, then walks them in step. Paired digits feed an SDigitRun, which keeps
 * the order of the first differing digit. A run that goes on longer on one side makes that side
 * the larger. Otherwise the recorded digit order decides once both runs end. Ordinary characters
 * compare as signed codes.
 */
#include "exhibits/CompareNatural.h"

#include "exhibits/ExhibitText.h"

using exhibit_text::IsDigit;

namespace {

int Sign(int value)
{
    // Maps any difference to -1, 0 or 1.
    return (value > 0) - (value < 0);
}

// Two digit runs always advance in step, so their values compare like their first differing digit;
// keeping that digit's order instead of the values means no run is too long to compare.
struct SDigitRun {
    bool bInside = false;
    int iOrder = 0;

    void Add(char ca, char cb)
    {
        if (!bInside) {
            bInside = true;
            iOrder = 0;
        }
        if (iOrder == 0) {
            iOrder = Sign(ca - cb);
        }
    }
};

int CompareCodes(char ca, char cb)
{
    // Casting to signed char makes bytes of 0x80 and above sort before plain ASCII.
    return Sign(static_cast<signed char>(ca) - static_cast<signed char>(cb));
}

int CompareAtEnd(const std::string& a, const std::string& b, std::size_t i, const SDigitRun& run)
{
    bool aEnded = i == a.size();
    bool bEnded = i == b.size();
    if (aEnded && bEnded) {
        // Equal lengths that end inside a digit run are decided by the run's first differing
        // digit, for example "ex 12" against "ex 13" gives -1.
        return run.bInside ? run.iOrder : 0;
    }
    if (run.bInside) {
        const std::string& longer = aEnded ? b : a;
        // The longer name's run still has digits, so its number is larger. Example: for "exhibit
        // 2" and "exhibit 10", a ends while b still has '0', giving -1.
        if (IsDigit(longer[i])) {
            return aEnded ? -1 : 1;
        }
        if (run.iOrder != 0) {
            return run.iOrder;
        }
    }
    // Outside a run, or after equal runs, the shorter name sorts first.
    return aEnded ? -1 : 1;
}

}  // namespace

int CompareNatural(const std::string& aName, const std::string& bName)
{
    const std::string a = exhibit_text::ToLower(aName);
    const std::string b = exhibit_text::ToLower(bName);
    SDigitRun run;
    std::size_t i = 0;
    for (; i < a.size() && i < b.size(); ++i) {
        char ca = a[i];
        char cb = b[i];
        bool aDigit = IsDigit(ca);
        bool bDigit = IsDigit(cb);
        if (aDigit && bDigit) {
            run.Add(ca, cb);
        } else if (aDigit || bDigit) {
            if (run.bInside) {
                // Only one side still has a digit, so that side's run is longer and its value
                // larger. Example: for "ex 1a" and "ex 19", 'a' meets '9' and the result is -1.
                return aDigit ? 1 : -1;
            }
            return CompareCodes(ca, cb);
        } else {
            if (run.bInside) {
                if (run.iOrder != 0) {
                    return run.iOrder;
                }
                // The run is closed here so that the next digit pair starts a new run with a fresh
                // order.
                run.bInside = false;
            }
            if (ca != cb) {
                return CompareCodes(ca, cb);
            }
        }
    }
    return CompareAtEnd(a, b, i, run);
}
