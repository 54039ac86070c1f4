#pragma once

#include <QString>

#include <cstdint>

// The report-rate rules of the polling section: which dial a connection offers, how a dial or a radio
// turns into a rate index (0 = 125 Hz ... 6 = 8000 Hz), and the radio bits of an index.

// Report-rate capabilities of the connection.
inline constexpr int kRateCapability1000 = 1; // up to 1000 Hz, also the start value
inline constexpr int kRateCapability2000 = 2;
inline constexpr int kRateCapability4000 = 4;
inline constexpr int kRateCapability8000 = 8;
inline constexpr int kRateCapabilityFixed = 48; // the rate cannot be set
inline constexpr int kRateCapability250 = 49;   // 125 and 250 Hz only

inline constexpr int kRateIndexCount = 7;

// The control ids of the five report-rate dials (250, 1000, 2000, 4000 and 8000 Hz at the top).
inline constexpr unsigned kRateDial250 = 3041, kRateDial1000 = 3042, kRateDial2000 = 3043,
                          kRateDial4000 = 3044, kRateDial8000 = 3045;

// The report rate of an index in Hz (0 = 125 ... 6 = 8000); 0 for an index outside the table.
int RateHz(int index);

// "125HZ" ... "8000HZ"; an index above 6 names 8000 Hz.
QString RateName(int index);

// The index a click on dialId stores: the shared index limited to the dial's top rate (the 250 Hz
// dial: 1 for any nonzero index, else 0).
int DialRateIndex(unsigned dialId, int sharedIndex);

// The one dial shown for a capability; 0 (none) when the rate cannot be set. Values not listed show
// the 1000 Hz dial.
unsigned DialOfCapability(int capability);

// The radio word bits of the rate radios for index under capability: the text radios (0x1 ... 0x40)
// for 2, 4 and 8, limited to the capability's top rate; 0x1 or 0x2 for 48 and 49; else the picture
// radios (0x10000 ... 0x80000).
uint32_t RateRadioBits(int capability, int index);

// The index of a picture radio word (bits 0x10000, 0x20000, 0x40000, anything else: 3).
int IndexOfPictureRadios(uint32_t radioWord);
// The index of a text radio word (bits 0x1 ... 0x20, anything else: 6).
int IndexOfTextRadios(uint32_t radioWord);

// The capability the receiver's count of report-rate buttons stands for (7: 8000 Hz, 6: 4000 Hz,
// 5: 2000 Hz; any other count: up to 1000 Hz).
int CapabilityOfRateButtons(int count);
