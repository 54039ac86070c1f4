#pragma once

class CControlBase;
class CDlgBase;
class QString;

// The name a screen reader reads for control: its own or set name; for a control without one, the
// caption beside it on its row, or else the nearest header or caption above it.
QString AccessibleNameOf(const CDlgBase& dialog, const CControlBase& control);
