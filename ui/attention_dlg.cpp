#include "ui/attention_dlg.h"

#include "ui/dialog_frame.h"
#include "ui/image_button.h"
#include "ui/static_controls.h"
#include "ui/ui_metrics.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

// Layout of the box in design pixels.
constexpr int kMessageMargin = 16; // left and right of the message
constexpr int kMessageTop = 40;
constexpr int kLineHeight = 20;
constexpr int kBelowMessage = 42; // gap, OK button and bottom margin
// Rows and columns of the frame picture kept unstretched at each edge (title band included).
constexpr int kFrameEdge = 34;

// A window-pixel length as design pixels, rounded up.
int DesignCeil(int pixels) {
    return static_cast<int>(std::ceil(pixels / double(g_uiScale)));
}

// Draws a frame picture over dst keeping its edges (edge design pixels wide) unstretched, so a
// bigger box keeps the frame's title band and border.
void DrawFrameNineSlice(QPainter& dc, const QImage& frame, const QRect& dst, QSize designSize, int edge) {
    if (frame.isNull() || dst.isEmpty())
        return;
    const qreal sx = qreal(frame.width()) / designSize.width();
    const qreal sy = qreal(frame.height()) / designSize.height();
    const qreal srcX[] = {0, edge * sx, frame.width() - edge * sx, qreal(frame.width())};
    const qreal srcY[] = {0, edge * sy, frame.height() - edge * sy, qreal(frame.height())};
    const int e = Scaled(edge);
    const int dstX[] = {dst.left(), dst.left() + e, dst.right() + 1 - e, dst.right() + 1};
    const int dstY[] = {dst.top(), dst.top() + e, dst.bottom() + 1 - e, dst.bottom() + 1};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const QRectF source(QPointF(srcX[column], srcY[row]), QPointF(srcX[column + 1], srcY[row + 1]));
            const QRect target(QPoint(dstX[column], dstY[row]),
                               QPoint(dstX[column + 1] - 1, dstY[row + 1] - 1));
            if (!source.isEmpty() && !target.isEmpty())
                dc.drawImage(QRectF(target), frame, source);
        }
    }
}

} // namespace

CAttentionDlg::CAttentionDlg(const QString& caption, const QString& message, QWidget* owner,
                             const QString& okCaption, const QString& cancelCaption)
    : CDlgBase(owner, true), m_caption(caption), m_message(message), m_okCaption(okCaption),
      m_cancelCaption(cancelCaption) {
    LayOut();
    const auto ends = [this](int result) {
        return [this, result] {
            FreeAllImages();
            EndDialog(result);
        };
    };
    MapClick(kOk, ends(IDOK));
    MapClick(kCancel, ends(IDCANCEL));
    MapClick(kClose, ends(IDCANCEL));
    // Escape answers as the close button does.
    InputHooks().AddKeyHook([this](const KeyMessage& key) {
        if (!key.down || key.key != Qt::Key_Escape)
            return false;
        if (!key.autoRepeat) {
            FreeAllImages();
            EndDialog(IDCANCEL);
        }
        return true;
    });
}

void CAttentionDlg::LayOut() {
    const QFontMetrics metrics(MakeUiFont());
    // Wider only for a word that does not fit a line of the usual box.
    int longestWord = 0;
    static const QRegularExpression kSpaces(QStringLiteral("\\s+"));
    for (const QString& word : m_message.split(kSpaces, Qt::SkipEmptyParts))
        longestWord = std::max(longestWord, metrics.horizontalAdvance(word));
    const int width =
        std::clamp(DesignCeil(longestWord) + 2 * kMessageMargin + 2, kDesignWidth, kMaxDesignWidth);

    // Taller by as many lines as the message wraps into. The wrap is measured a little narrower than
    // the line, so a device pixel ratio that rounds glyphs differently still fits.
    const int lineWidth = Scaled(width - kMessageMargin) - Scaled(kMessageMargin);
    const QRect bounds = metrics.boundingRect(QRect(0, 0, std::max(1, lineWidth - 2), 1 << 20),
                                              Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, m_message);
    const int needed = bounds.height() + 2;
    int height = std::max(kLineHeight, DesignCeil(needed));
    while (Scaled(kMessageTop + height) - Scaled(kMessageTop) < needed)
        ++height;
    m_nMessageHeight = height;
    SetDesignSize(width, std::max(kDesignHeight, kMessageTop + height + kBelowMessage));
}

void CAttentionDlg::CreateControls(const CRect&) {
    const int w = DesignSize().width();
    const int h = DesignSize().height();
    CreateCloseButton(*this, kClose, w - 19);
    CControlBase* ok = CreateCaptionButton(*this, kOk, {w - 79, h - 32, w - 10, h - 12}, m_okCaption);
    if (!m_cancelCaption.isEmpty())
        CreateCaptionButton(*this, kCancel, {w - 152, h - 32, w - 83, h - 12}, m_cancelCaption);
    CreateDialogTitle(*this, kTitle, {21, 11, w - 24, 31}, m_caption);
    auto* message = Create<CStaticText>(
        0, kMessage,
        ScaledRect(kMessageMargin, kMessageTop, w - kMessageMargin, kMessageTop + m_nMessageHeight),
        QString(), kTextGrey, DT_CENTER | DT_WORDBREAK);
    message->SetDisplayText(m_message);
    m_frame.Load(QStringLiteral("skins\\Frame_warning.bmp"));
    // The default button: Enter takes it at once, and the ring shows which it is.
    SetFocusControl(ok, true);
}

void CAttentionDlg::OnDraw(QPainter& dc, const CRect& client) {
    dc.fillRect(client.ToQRect(), FromColorRef(BackgroundColor()));
    DrawFrameNineSlice(dc, m_frame.Image(), client.ToQRect(), QSize(kDesignWidth, kDesignHeight), kFrameEdge);
    DrawControls(dc, client);
}
