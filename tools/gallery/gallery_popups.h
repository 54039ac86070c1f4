#pragma once

class CDlgBase;
class TextTable;

// Makes the gallery's combo buttons (message 1028) open the function menu for real: hovering an entry
// with a submenu opens a sample submenu beside it as a child popup, a choice shows on the combo, and a
// press outside closes both. Used to check popup placement and closing on a real display.
void ConnectGalleryPopups(CDlgBase& dialog, const TextTable& texts);
