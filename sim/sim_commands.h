#pragma once

#include <string>
#include <string_view>

class SimHidBackend;

// The simulated mouse driven by lines of text (korvex --sim-control FIFO), one command a line:
//
//   plug KIND | unplug KIND   connect or disconnect a connection (wired, ble, receiver)
//   link 0|1                  the mouse's link to the receiver
//   battery 0..100            the battery level (the charge state stays)
//   charging 0|1|2            not charging, charging, full (the level stays)
//   dpi-button | rate-button  a press of the mouse's DPI or report-rate button
//   sensor ID                 the sensor the mouse reports, by id (0x3311, 0x3325, ...)
//   color 0..255              the body colour code
//   launch-key 1..255         a press of the launch key assigned to that button
//
// Blank lines and lines beginning with '#' are skipped. Runs one line; returns an error text for a
// line it does not take (and changes nothing then), empty otherwise.
std::string RunSimCommand(SimHidBackend& sim, std::string_view line);

// The command list of the error texts and the help.
std::string_view SimCommandNames();
