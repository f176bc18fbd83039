#pragma once

#include <QComboBox>
#include <QObject>

#include "browser/drive_combo_box.h"
#include "browser/filter_combo_box.h"
#include "platform/browser_peers.h"
#include "platform/combo_box.h"
#include "platform/qt/application/handler_guard.h"

namespace velmora::qt {

// Each binding lives as a child of its combo box and detaches from its control when the
// combo box goes, since the control outlives the window.

// The drive list: the user picks a drive; the logic sets the drives and the current one.
class DriveComboBinding final : public QObject, public platform::BrowserControlPeer {
  public:
    DriveComboBinding(DriveComboBox& drives, QComboBox& combo, const HandlerGuard& guard);
    ~DriveComboBinding() override;
    void EntriesChanged() override;
    void ItemIndexChanged() override;

  private:
    DriveComboBox& drives_;
    QComboBox& combo_;
};

// The file-type filter box: the user picks an entry; the logic sets the filter string.
class FilterComboBinding final : public QObject, public platform::BrowserControlPeer {
  public:
    FilterComboBinding(FilterComboBox& filters, QComboBox& combo, const HandlerGuard& guard);
    ~FilterComboBinding() override;
    void EntriesChanged() override;
    void ItemIndexChanged() override;

  private:
    FilterComboBox& filters_;
    QComboBox& combo_;
};

// The search box: an edit field with the history in its drop-down. What the user types goes
// to the control as it is typed; what the logic sets is shown. Typing at the end offers the
// rest of the entry that the control's completion names, selected, so that typing on replaces
// it; the control keeps the typed text until the user takes the offer (moves the caret or the
// selection, or picks an entry). Enter does nothing: Qt's own handling of it would put in
// place of the typed text an entry equal to it but for case.
class SearchBoxBinding final : public QObject, public platform::ComboBoxPeer {
  public:
    SearchBoxBinding(platform::ComboBox& box, QComboBox& combo, const HandlerGuard& guard);
    ~SearchBoxBinding() override;
    void TextChanged() override;
    void ItemsChanged() override;
    void FocusText() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Take(const QString& text);
    // After the user's edit `text`: offers a completion when the text grew.
    void Complete(const QString& text);
    // Whether the field still shows the offer selected, as it was made.
    bool OfferStands() const;

    platform::ComboBox& box_;
    QComboBox& combo_;
    HandlerGuard guard_;
    // The field's text at the user's last edit, and the length of the offer shown after it (0
    // when none stands).
    QString typed_;
    qsizetype offered_ = 0;
    bool offering_ = false;
};

}  // namespace velmora::qt
