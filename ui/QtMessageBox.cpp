/*
 * Turns a numeric style into a configured QMessageBox, shows it modally and maps the pressed
 * button to a MsgBoxAnswer code. Show builds the box with the active window as parent, applies
 * Configure, runs exec and passes exec's result through AnswerCode.
 */
#include "QtMessageBox.h"

#include <QAbstractButton>
#include <QApplication>

namespace {

const QString kProgramName = QStringLiteral("Velmar");

// The bits 0xF0 choose the icon and the bits 0x0F the buttons, so one style carries both: 36 &
// 0xF0 = 32 gives Question, and 36 & 0x0F = 4 gives Yes and No.
QMessageBox::Icon IconOf(qint32 style) {
    switch (style & 0xF0) {
        case 16:
            return QMessageBox::Critical;
        case 32:
            return QMessageBox::Question;
        case 48:
            return QMessageBox::Warning;
        case 64:
            return QMessageBox::Information;
        default:
            return QMessageBox::NoIcon;
    }
}

QMessageBox::StandardButtons ButtonsOf(qint32 style) {
    switch (style & 0x0F) {
        case 1:
            return QMessageBox::Ok | QMessageBox::Cancel;
        case 2:
            return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
        case 4:
            return QMessageBox::Yes | QMessageBox::No;
        case 5:
            return QMessageBox::Retry | QMessageBox::Cancel;
        // Any other low value, 0 included, gives a single Ok button.
        default:
            return QMessageBox::Ok;
    }
}

}  // namespace

void QtMessageBox::Configure(QMessageBox& box, const QString& text, qint32 style,
                             const QString& title) {
    box.setWindowTitle(title.isEmpty() ? kProgramName : title);
    box.setText(text);
    box.setIcon(IconOf(style));
    box.setStandardButtons(ButtonsOf(style));
    // button() returns null for a button the style did not add, so the French labels apply only
    // when the low bits are 4.
    if (QAbstractButton* yes = box.button(QMessageBox::Yes)) yes->setText(QStringLiteral("Oui"));
    if (QAbstractButton* no = box.button(QMessageBox::No)) no->setText(QStringLiteral("Non"));
}

qint32 QtMessageBox::AnswerCode(int button) {
    switch (button) {
        case QMessageBox::Cancel:
            return MsgBoxAnswer::Cancel;
        case QMessageBox::Abort:
            return MsgBoxAnswer::Abort;
        case QMessageBox::Retry:
            return MsgBoxAnswer::Retry;
        case QMessageBox::Ignore:
            return MsgBoxAnswer::Ignore;
        case QMessageBox::Yes:
            return MsgBoxAnswer::Yes;
        case QMessageBox::No:
            return MsgBoxAnswer::No;
        // Ok, and any button not listed above, comes back as Ok.
        default:
            return MsgBoxAnswer::Ok;
    }
}

qint32 QtMessageBox::Show(const QString& text, qint32 style, const QString& title) {
    // Owned by the active window, so it shows above a dialog that stays on top.
    QMessageBox box(QApplication::activeWindow());
    Configure(box, text, style, title);
    return AnswerCode(box.exec());
}
