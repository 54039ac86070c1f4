#include "firmware/gui/software_update_check.h"

#include "firmware/gui/download_dlg.h"
#include "firmware/gui/verified_download.h"
#include "settings/gui/text_notice.h"
#include "settings/program_settings.h"
#include "settings/text_table.h"
#include "timing/qt_timer.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QUrl>

SoftwareUpdateCheck::SoftwareUpdateCheck(const TextTable& texts, const DataFolder& folder, QWidget* owner,
                                         std::function<void()> quitProgram)
    : m_texts(texts), m_folder(folder), m_owner(owner), m_quitProgram(std::move(quitProgram)) {}

void SoftwareUpdateCheck::Run(std::function<void()> finished) {
    if (m_check && m_check->Running()) {
        finished();
        return;
    }
    ProgramSettings settings;
    // Entries the file lacks (or a missing file) keep their defaults.
    static_cast<void>(settings.Load(m_folder.ConfigFile(QString::fromLatin1(ProgramSettings::kFileName))));
    const auto notify = [this](const QString& message) { ShowTextNotice(m_owner, m_texts, message); };
    m_check = std::make_unique<SoftwareUpdate>(SoftwareUpdate::Parts{
        m_network, std::nullopt, m_texts, QCoreApplication::applicationVersion(),
        settings.Value(ProgramSettings::kUpdateBaseUrl), settings.Value(ProgramSettings::kInstallerSuffix),
        m_folder.UpdateFolder(), notify,
        [this](const InstallerOffer& offer) {
            VerifiedDownload download(m_network, m_texts);
            CDownloadDlg dialog(m_texts, offer, download, std::make_unique<QtTimer>(), m_owner);
            return dialog.DoModal() == IDOK;
        },
        [](const QString& path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); },
        m_quitProgram, DownloadTimeouts{}});
    m_check->Check(std::move(finished));
}
