#pragma once

#include "firmware/gui/software_update.h"
#include "settings/data_folder.h"

#include <QNetworkAccessManager>

#include <functional>
#include <memory>

class QWidget;
class TextTable;

// The software update check of the updates section: its network access and the check under way. Each
// check reads Program.ini anew (so an edited file counts without a restart); notices and the download
// dialog open over owner, and quitProgram ends the program for the installer.
class SoftwareUpdateCheck {
public:
    SoftwareUpdateCheck(const TextTable& texts, const DataFolder& folder, QWidget* owner,
                        std::function<void()> quitProgram);

    // Starts a check; finished runs when it has ended (at once when one is still under way).
    void Run(std::function<void()> finished);

private:
    const TextTable& m_texts;
    const DataFolder& m_folder;
    QWidget* m_owner;
    std::function<void()> m_quitProgram;
    QNetworkAccessManager m_network;
    std::unique_ptr<SoftwareUpdate> m_check;
};
