#pragma once

// The partner code entry of a report's filters as both sides' cards and
// period positions have it: the "..." beside it that opens the side's pick
// list and the label the chosen partner's name is shown in.

#include <QString>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace ui {
class KeyBindings;
}

namespace trade {

// One side's pick list for the entry.
struct PartnerPick {
    QString button;    // "btnKodeCust"
    QString nameLabel; // "lNamaCustomer"
    // The pick list's choice put into the code entry and the name label
    // (false: none chosen).
    std::function<bool(QWidget *parent, QLineEdit *code, QLabel *name)> into;
};

class PartnerEntry {
public:
    // The "..." and the name label made on `form` for the form's `code`
    // entry (its filter rows place them); a partner chosen from the list
    // goes on to `chosen`.
    void make(QWidget *form, const PartnerPick &pick, QLineEdit *code, QPushButton *&button, QLabel *&name,
              std::function<void()> chosen);
    // The pick list (the "..." and the form's keys).
    void pick();

    QLineEdit *code = nullptr;
    QLabel *name = nullptr;

private:
    QWidget *m_form = nullptr;
    const PartnerPick *m_pick = nullptr;
    std::function<void()> m_chosen;
};

// The partner keys of a report form: F1 and F2 open the pick list; Enter in
// the code entry checks a typed code, or goes on to the next entry.
void bindPartnerKeys(ui::KeyBindings &keys, QLineEdit *code, std::function<void()> pick, std::function<void()> check);

} // namespace trade
