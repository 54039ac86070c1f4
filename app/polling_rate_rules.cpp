/*
 * Turns rate indexes into names, dials and radio bits, and radio words back into indexes, by small
 * constant tables with no state between calls. A capability is first looked up in
 * kCapabilityDials; one without a row there is treated as the 1000 Hz case, which has its own set
 * of radio bits. Values out of range are clamped or given a fallback rather than reported as
 * errors.
 */
#include "app/polling_rate_rules.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace {

constexpr std::array<const char*, kRateIndexCount> kRateNames{"125HZ",  "250HZ",  "500HZ", "1000HZ",
                                                              "2000HZ", "4000HZ", "8000HZ"};
constexpr std::array<int, kRateIndexCount> kRateHz{125, 250, 500, 1000, 2000, 4000, 8000};

struct CapabilityDial {
    int capability;
    unsigned dial;
    int topIndex; // the highest index the text radios show
};
// kRateCapability1000 has no row: a failed lookup is what selects the 1000 Hz dial and the picture
// radios.
constexpr CapabilityDial kCapabilityDials[] = {
    {kRateCapability2000, kRateDial2000, 4},
    {kRateCapability4000, kRateDial4000, 5},
    {kRateCapability8000, kRateDial8000, 6},
    {kRateCapability250, kRateDial250, 1},
    {kRateCapabilityFixed, 0, 1},
};

struct DialTop {
    unsigned dial;
    int topIndex;
};
// kRateDial250 has no row because DialRateIndex answers for it before this table is searched.
constexpr DialTop kDialTops[] = {
    {kRateDial1000, 3},
    {kRateDial2000, 4},
    {kRateDial4000, 5},
    {kRateDial8000, 6},
};

constexpr uint32_t kTextRadioBits[kRateIndexCount] = {0x1, 0x2, 0x4, 0x8, 0x10, 0x20, 0x40};
constexpr uint32_t kPictureRadioBits[] = {0x10000, 0x20000, 0x40000, 0x80000};

const CapabilityDial* FindCapability(int capability) {
    const auto it =
        std::find_if(std::begin(kCapabilityDials), std::end(kCapabilityDials),
                     [capability](const CapabilityDial& e) { return e.capability == capability; });
    return it == std::end(kCapabilityDials) ? nullptr : it;
}

// The position of the first bit of table found in word, or fallback.
template <size_t N>
int FirstBitIndex(const uint32_t (&table)[N], size_t searched, uint32_t word, int fallback) {
    // The lowest position wins when several bits are set: 0x6 against the text radios gives 1.
    for (size_t i = 0; i < searched && i < N; ++i)
        if (word & table[i])
            return int(i);
    return fallback;
}

} // namespace

int RateHz(int index) {
    return index >= 0 && index < kRateIndexCount ? kRateHz[size_t(index)] : 0;
}

QString RateName(int index) {
    return QString::fromLatin1(kRateNames[size_t(std::clamp(index, 0, kRateIndexCount - 1))]);
}

int DialRateIndex(unsigned dialId, int sharedIndex) {
    if (dialId == kRateDial250)
        return sharedIndex != 0 ? 1 : 0;
    // Only the top is limited: shared index 6 on the 2000 Hz dial gives min(6, 4) = 4.
    for (const DialTop& top : kDialTops)
        if (top.dial == dialId)
            return std::min(sharedIndex, top.topIndex);
    return sharedIndex;
}

unsigned DialOfCapability(int capability) {
    const CapabilityDial* entry = FindCapability(capability);
    return entry ? entry->dial : kRateDial1000;
}

uint32_t RateRadioBits(int capability, int index) {
    const CapabilityDial* entry = FindCapability(capability);
    if (!entry)
        return kPictureRadioBits[size_t(std::clamp(index, 0, 3))];
    if (capability == kRateCapabilityFixed || capability == kRateCapability250)
        return index != 0 ? 0x2 : 0x1;
    // Index 6 under kRateCapability4000 is clamped to 5 and gives 0x20.
    return kTextRadioBits[size_t(std::clamp(index, 0, entry->topIndex))];
}

int IndexOfPictureRadios(uint32_t radioWord) {
    // Three bits are enough, as the fourth has the same answer as the fallback: 0x80000 and an
    // empty word both give 3.
    return FirstBitIndex(kPictureRadioBits, 3, radioWord, 3);
}

int IndexOfTextRadios(uint32_t radioWord) {
    return FirstBitIndex(kTextRadioBits, 6, radioWord, 6);
}

int CapabilityOfRateButtons(int count) {
    switch (count) {
    case 7:
        return kRateCapability8000;
    case 6:
        return kRateCapability4000;
    case 5:
        return kRateCapability2000;
    default:
        return kRateCapability1000;
    }
}
