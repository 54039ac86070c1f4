#pragma once

#include <QSize>

#include <array>

class QPainter;

// The sizes the program icon is drawn at ("skins/icon/korvex_<size>.png"): the sizes desktops ask for
// in menus, panels, task switchers and the notification area.
inline constexpr std::array<int, 7> kProgramIconSizes = {16, 24, 32, 48, 64, 128, 256};

// The program icon: a mouse in the accent colour on a dark rounded tile, filling the square s.
void DrawProgramIcon(QPainter& p, const QSize& s);

// The tray's battery state over the program icon: a battery along the bottom filled to step of
// stepCount (the lowest step red), with a lightning mark while charging.
void DrawTrayBatteryIcon(QPainter& p, const QSize& s, int step, int stepCount, bool charging);
