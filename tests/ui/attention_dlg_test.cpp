/*
 * Drives CAttentionDlg as a modeless notice and as a modal box, then measures its layout with the
 * texts of three language files. The first two tests press buttons by sending the dialog the click
 * notification, so no mouse position is involved. The layout test loads a table through
 * ShippedLanguage, applies the font for that table and scale, and only then builds boxes. The
 * applied font outlives a test, which is why the last test ends by applying another one.
 */
#include "settings/gui/language_font.h"
#include "settings/language.h"
#include "settings/text_file.h"
#include "settings/text_table.h"
#include "test_dialog.h"
#include "ui/attention_dlg.h"
#include "ui/static_controls.h"
#include "ui/ui_globals.h"

#include <QFile>
#include <QFontMetrics>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(AttentionDlg, ModelessNoticeStaysOnTopAndShowsItsTexts) {
    TestDialog owner;
    TextTable texts;
    texts.SetText(4, "OK");
    CAttentionDlg notice("Notice", "No mouse is connected.", &owner, texts.Text(4));
    notice.ShowModeless(true);
    EXPECT_TRUE(notice.isVisible());
    EXPECT_TRUE(notice.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    const auto* title = notice.FindControlAs<CStaticText>(CAttentionDlg::kTitle);
    const auto* message = notice.FindControlAs<CStaticText>(CAttentionDlg::kMessage);
    ASSERT_NE(title, nullptr);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(title->DisplayText(), "Notice");
    EXPECT_EQ(message->DisplayText(), "No mouse is connected.");
    // The list holds plain pointers, so the lookup compares against the address of this very
    // notice.
    EXPECT_NE(std::find(g_openDialogs.begin(), g_openDialogs.end(), &notice), g_openDialogs.end())
        << "a notice is an open sub-dialog that the window can close";

    notice.SendMessage(CAttentionDlg::kOk, 0, CtrlEvent_Clicked);
    EXPECT_FALSE(notice.isVisible());
}

TEST(AttentionDlg, ModalBoxEndsWithOkOrCancel) {
    TestDialog owner;
    const struct {
        unsigned control;
        int result;
    } cases[] = {{CAttentionDlg::kOk, IDOK}, {CAttentionDlg::kClose, IDCANCEL}};
    for (const auto& c : cases) {
        CAttentionDlg box("Title", "Message", &owner, QStringLiteral("OK"));
        // DoModal does not return until the box ends, so the click has to be queued beforehand;
        // the zero timer fires once the modal loop runs. With the box as context object, a box
        // that is already gone gets no click.
        QTimer::singleShot(0, &box, [&box, &c] { box.SendMessage(c.control, 0, CtrlEvent_Clicked); });
        EXPECT_EQ(box.DoModal(), c.result) << c.control;
    }
}

// A shipped language file, read from the sources the program embeds.
TextTable ShippedLanguage(const QString& name) {
    QFile file(QStringLiteral(KORVEX_TEST_DATA "/../../resources/lang/") + name);
    // An unopened file yields an empty table, which the check of text 0 in the caller turns into a
    // failure.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(file.readAll());
    // The reader gets UTF-16 with a little-endian byte order mark, so the UTF-8 file is converted
    // first. QString counts 16-bit units, hence two bytes for each.
    QByteArray bytes("\xFF\xFE", 2);
    bytes.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    TextFileReader reader(bytes);
    TextTable texts;
    ReadLanguageFile(reader, texts);
    return texts;
}

// Every text of every shipped language, shown as a message, fits whole into the box: wrapped
// within the message area, which the box grows to hold, above the OK button.
TEST(AttentionDlg, NoShippedTextIsCut) {
    for (const char* name : {"Lan_En.txt", "Lan_Ru.txt", "Lan.txt"}) {
        const TextTable texts = ShippedLanguage(QString::fromLatin1(name));
        ASSERT_FALSE(texts.Text(0).isEmpty()) << name;
        for (float scale : {1.0f, 1.5f, 2.0f}) {
            ScaleGuard guard(scale);
            ApplyLanguageFont(FontForLanguage(texts, scale));
            int shown = 0;
            for (int n = 1; n < 500; ++n) {
                const QString message = texts.Text(n);
                if (message.isEmpty())
                    continue;
                ++shown;
                CAttentionDlg box(texts.Text(150), message, nullptr, texts.Text(4));
                box.EnsureControlsCreated();
                const auto* text = box.FindControlAs<CStaticText>(CAttentionDlg::kMessage);
                const auto* ok = box.FindControl(CAttentionDlg::kOk);
                ASSERT_NE(text, nullptr);
                ASSERT_NE(ok, nullptr);
                const QRect area = text->GetRect().ToQRect();
                // Wrapping keeps to the width of the area but may run past its bottom, so a text
                // that is too long shows up as a rectangle the area does not contain.
                const QRect needed =
                    QFontMetrics(text->Font())
                        .boundingRect(area, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, message);
                EXPECT_TRUE(area.contains(needed)) << name << " #" << n << " at scale " << scale;
                EXPECT_TRUE(box.ClientRect().ToQRect().contains(area)) << name << " #" << n;
                EXPECT_LE(text->GetRect().bottom, ok->GetRect().top) << name << " #" << n;
            }
            // Without a minimum, a table that is nearly empty would pass because the loop skips
            // missing numbers.
            EXPECT_GT(shown, 200) << name;
        }
    }
    ApplyLanguageFont(FontForLanguage(TextTable(), 1.0));
}

} // namespace
