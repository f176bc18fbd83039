/*
 * Ties three combo boxes to the controls that hold their state, in both directions. A user's
 * action goes through the handler guard into the control, and the control calls back through its
 * peer interface to have the box redrawn. Redrawing happens with the combo box's signals blocked,
 * so it does not come back as a user's action. Each constructor fills the box before it registers
 * as peer, because the control may already hold entries. The search box adds inline completion,
 * where the field can show more text than the control has been given.
 */
#include "platform/qt/lists/combo_bindings.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>

#include "platform/qt/window/file_names.h"

namespace velmora::qt {

DriveComboBinding::DriveComboBinding(DriveComboBox& drives, QComboBox& combo,
                                     const HandlerGuard& guard)
    : QObject(&combo), drives_(drives), combo_(combo) {
    EntriesChanged();
    drives_.SetPeer(this);
    // `activated` comes from the user only; after the pick (or its failure) the box shows
    // the drive that is current.
    connect(&combo_, &QComboBox::activated, this, [this, guard](int index) {
        guard([&] { drives_.UserPick(index); });
        ItemIndexChanged();
    });
}

DriveComboBinding::~DriveComboBinding() { drives_.SetPeer(nullptr); }

void DriveComboBinding::EntriesChanged() {
    const QSignalBlocker quiet(combo_);
    combo_.clear();
    for (const DriveComboBox::Drive& drive : drives_.Drives())
        combo_.addItem(DisplayFileName(drive.label));
    // Qt makes the first entry added to an empty box current, so the control's own index has to be
    // set after the filling.
    combo_.setCurrentIndex(drives_.ItemIndex());
}

void DriveComboBinding::ItemIndexChanged() {
    const QSignalBlocker quiet(combo_);
    combo_.setCurrentIndex(drives_.ItemIndex());
}

FilterComboBinding::FilterComboBinding(FilterComboBox& filters, QComboBox& combo,
                                       const HandlerGuard& guard)
    : QObject(&combo), filters_(filters), combo_(combo) {
    EntriesChanged();
    filters_.SetPeer(this);
    connect(&combo_, &QComboBox::activated, this, [this, guard](int index) {
        guard([&] { filters_.UserPick(index); });
        ItemIndexChanged();
    });
}

FilterComboBinding::~FilterComboBinding() { filters_.SetPeer(nullptr); }

void FilterComboBinding::EntriesChanged() {
    const QSignalBlocker quiet(combo_);
    combo_.clear();
    for (std::size_t i = 0; i < filters_.Count(); ++i)
        combo_.addItem(QString::fromUtf8(filters_.Description(i)));
    combo_.setCurrentIndex(filters_.ItemIndex());
}

void FilterComboBinding::ItemIndexChanged() {
    const QSignalBlocker quiet(combo_);
    combo_.setCurrentIndex(filters_.ItemIndex());
}

// The combo box must already be editable, since the line edit is used here without a check.
SearchBoxBinding::SearchBoxBinding(platform::ComboBox& box, QComboBox& combo,
                                   const HandlerGuard& guard)
    : QObject(&combo), box_(box), combo_(combo), guard_(guard) {
    // Qt's completer matches entries whatever their case and puts them in place of the typed
    // text; the completion is the control's.
    combo_.setCompleter(nullptr);
    ItemsChanged();
    box_.SetPeer(this);
    QLineEdit* edit = combo_.lineEdit();
    edit->installEventFilter(this);
    connect(&combo_, &QComboBox::editTextChanged, this, [this](const QString& text) {
        // The field tells of an edit after its textEdited, in which an offer may already stand.
        if (offering_ || text != combo_.lineEdit()->text()) return;
        offered_ = 0;
        Take(text);
    });
    connect(edit, &QLineEdit::textEdited, this, &SearchBoxBinding::Complete);
    connect(edit, &QLineEdit::selectionChanged, this, [this] {
        // A selection that no longer matches the offer means that the user has taken it, so the
        // control now gets the field's whole text.
        if (offering_ || offered_ == 0 || OfferStands()) return;
        offered_ = 0;
        Take(combo_.lineEdit()->text());
    });
}

SearchBoxBinding::~SearchBoxBinding() { box_.SetPeer(nullptr); }

void SearchBoxBinding::Take(const QString& text) {
    const std::string utf8 = text.toStdString();
    guard_([&] { box_.TakeTextFromUser(utf8); });
}

// typed_ leaves the offer out, so typing "d" over the offered "c" in "abc" goes from "ab" to "abd"
// and counts as growth. Deleting the offered "c" goes from "ab" to "ab", which does not, so the
// offer isn't put straight back.
void SearchBoxBinding::Complete(const QString& text) {
    const bool grew = text.size() > typed_.size();
    typed_ = text;
    offered_ = 0;
    Take(text);
    QLineEdit* edit = combo_.lineEdit();
    if (!grew || edit->cursorPosition() != text.size() || edit->hasSelectedText()) return;
    const QString offer = QString::fromUtf8(box_.CompletionOf(text.toStdString()));
    if (offer.isEmpty()) return;
    // setText and setSelection emit their signals before they return; the flag keeps the handlers
    // from passing the offer on as the user's text.
    offering_ = true;
    edit->setText(offer);
    // For "ab" and the offer "abc" this selects one character from position 2, and offered_
    // becomes 1.
    edit->setSelection(static_cast<int>(text.size()), static_cast<int>(offer.size() - text.size()));
    offering_ = false;
    offered_ = offer.size() - text.size();
}

bool SearchBoxBinding::OfferStands() const {
    const QLineEdit* edit = combo_.lineEdit();
    // Only positions and lengths are compared: in the example, a selection from 2, one character
    // long, in a text of three.
    return edit->selectionStart() == typed_.size() && edit->selectedText().size() == offered_ &&
           edit->text().size() == typed_.size() + offered_;
}

bool SearchBoxBinding::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Returning true stops the key before the line edit sees it.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) return true;
    }
    return QObject::eventFilter(watched, event);
}

void SearchBoxBinding::TextChanged() {
    // Cleared before the text is set: the blocker silences the combo box but not its line edit,
    // whose selectionChanged handler returns early when offered_ is 0.
    offered_ = 0;
    // The next edit is measured against the text shown now, not against the user's last one.
    typed_ = QString::fromUtf8(box_.Text());
    const QSignalBlocker quiet(combo_);
    combo_.setEditText(QString::fromUtf8(box_.Text()));
}

void SearchBoxBinding::ItemsChanged() {
    offered_ = 0;
    typed_ = QString::fromUtf8(box_.Text());
    const QSignalBlocker quiet(combo_);
    combo_.clear();
    for (std::size_t i = 0; i < box_.Count(); ++i) combo_.addItem(QString::fromUtf8(box_.Item(i)));
    // Filling the drop-down moves Qt's current item into the field; the field keeps the text
    // the control holds.
    combo_.setCurrentIndex(-1);
    combo_.setEditText(QString::fromUtf8(box_.Text()));
}

void SearchBoxBinding::FocusText() {
    combo_.setFocus(Qt::ShortcutFocusReason);
    if (QLineEdit* field = combo_.lineEdit()) field->selectAll();
}

}  // namespace velmora::qt
