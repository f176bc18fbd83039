/*
 * Asks for one line of text in a modal dialog and lets the caller's check decide whether OK may
 * close it: an empty reply from the check accepts the answer, any other reply is shown and the
 * dialog goes on.
 */
#include "platform/qt/application/text_input_box.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmora::qt {

std::optional<std::string> AskInTextBox(
    QWidget* parent, const std::string& caption, const std::string& prompt,
    const std::function<std::string(const std::string&)>& refusal) {
    QDialog box(parent);
    box.setObjectName(QStringLiteral("TextInputBox"));
    box.setWindowTitle(QString::fromUtf8(caption));
    // The widgets made with new belong to the box, which deletes them when it leaves scope.
    auto* layout = new QVBoxLayout(&box);
    auto* question = new QLabel(QString::fromUtf8(prompt), &box);
    question->setTextFormat(Qt::PlainText);
    auto* field = new QLineEdit(&box);
    field->setObjectName(QStringLiteral("TextInputField"));
    question->setBuddy(field);
    auto* word = new QLabel(&box);
    word->setObjectName(QStringLiteral("TextInputRefusal"));
    word->setTextFormat(Qt::PlainText);
    word->hide();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &box);
    layout->addWidget(question);
    layout->addWidget(field);
    layout->addWidget(word);
    layout->addWidget(buttons);
    std::optional<std::string> taken;
    QObject::connect(buttons, &QDialogButtonBox::rejected, &box, &QDialog::reject);
    // Capturing locals by reference works because exec() returns before they go out of scope.
    QObject::connect(buttons, &QDialogButtonBox::accepted, &box, [&] {
        const std::string text = field->text().toStdString();
        // Runs at every OK, even on an empty field, so refusal must hold a callable.
        const std::string refused = refusal(text);
        if (refused.empty()) {
            taken = text;
            box.accept();
            return;
        }
        // The box stays, saying why, with the answer ready to be typed over.
        word->setText(QString::fromUtf8(refused));
        word->show();
        field->selectAll();
        field->setFocus();
    });
    // Escape and the close box end here too, as Cancel does; an accepted empty answer instead
    // returns an optional holding "".
    if (box.exec() != QDialog::Accepted) return std::nullopt;
    return taken;
}

}  // namespace velmora::qt
