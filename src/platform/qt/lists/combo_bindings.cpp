#include "platform/qt/lists/combo_bindings.h"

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

SearchBoxBinding::SearchBoxBinding(platform::ComboBox& box, QComboBox& combo,
                                   const HandlerGuard& guard)
    : QObject(&combo), box_(box), combo_(combo) {
    ItemsChanged();
    box_.SetPeer(this);
    connect(&combo_, &QComboBox::editTextChanged, this, [this, guard](const QString& text) {
        const std::string utf8 = text.toStdString();
        guard([&] { box_.TakeTextFromUser(utf8); });
    });
}

SearchBoxBinding::~SearchBoxBinding() { box_.SetPeer(nullptr); }

void SearchBoxBinding::TextChanged() {
    const QSignalBlocker quiet(combo_);
    combo_.setEditText(QString::fromUtf8(box_.Text()));
}

void SearchBoxBinding::ItemsChanged() {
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
