#include "platform/ui/Edits.h"

#include "platform/db/Dataset.h"
#include "platform/db/Query.h"
#include "platform/db/Values.h"
#include "platform/ui/Clock.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/PictureMask.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QTableView>
#include <QValidator>

#include <utility>

namespace ui {

namespace {

// Upper case first, then the picture: a mask literal typed in lower case
// still matches, and "&" positions see the letter they will show.
class EditValidator : public QValidator {
public:
    EditValidator(const PictureMask *mask, const bool *upperCase, QObject *parent)
        : QValidator(parent), m_mask(mask), m_upperCase(upperCase)
    {
    }

    State validate(QString &input, int &pos) const override
    {
        if (*m_upperCase)
            input = input.toUpper();
        return m_mask->validate(input, pos);
    }

private:
    const PictureMask *m_mask;
    const bool *m_upperCase;
};

} // namespace

MaskEdit::MaskEdit(QWidget *parent) : QLineEdit(parent), m_mask(new PictureMask({}, this))
{
    setValidator(new EditValidator(m_mask, &m_upperCase, this));
    connect(this, &QLineEdit::textEdited, this, &MaskEdit::textWasEdited);
    // The text as it stands, not the signal's copy: an edit that filled in
    // literals has already set the longer text when the first signal arrives.
    connect(this, &QLineEdit::textChanged, this, [this] { m_lastLength = text().size(); });
}

MaskEdit::~MaskEdit() = default;

void MaskEdit::setPictureMask(const QString &mask)
{
    m_mask->setMask(mask);
}

QString MaskEdit::pictureMask() const
{
    return m_mask->mask();
}

void MaskEdit::setUpperCaseInput(bool on)
{
    m_upperCase = on;
}

bool MaskEdit::isComplete() const
{
    return m_mask->isComplete(text());
}

void MaskEdit::textWasEdited(const QString &text)
{
    // Literals are filled in only while the user types forward at the end, so
    // that deleting back over a literal is possible.
    const bool grew = text.size() > m_lastLength;
    m_lastLength = text.size();
    if (!grew || cursorPosition() != text.size())
        return;
    const QString filled = m_mask->check(text, true).text;
    if (filled != text)
        setText(filled);
}

DateEdit::DateEdit(QWidget *parent) : QDateEdit(parent)
{
    setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    setCalendarPopup(true);
    setMinimumDate(emptyDate());
    // The minimum shows as this text: a blank edit is a date of none.
    setSpecialValueText(QStringLiteral(" "));
    setDate(emptyDate());
}

QDate DateEdit::emptyDate()
{
    return QDate(1752, 9, 14);
}

QDate DateEdit::value() const
{
    return isEmpty() ? QDate() : date();
}

void DateEdit::setValue(const QDate &value)
{
    stopTyping();
    setDate(value.isValid() && value > emptyDate() && !db::values::isNoDate(value) ? value : emptyDate());
}

bool DateEdit::isEmpty() const
{
    return date() <= emptyDate();
}

void DateEdit::clear()
{
    stopTyping();
    setDate(emptyDate());
}

bool DateEdit::typesWholeDates() const
{
    return displayFormat() == QStringLiteral("dd/MM/yyyy");
}

void DateEdit::stopTyping()
{
    m_typing = false;
}

void DateEdit::showHeldDate()
{
    lineEdit()->setText(isEmpty() ? specialValueText() : textFromDateTime(dateTime()));
}

QDate DateEdit::readTyped(const QString &typed, const QDate &shown, bool *blank)
{
    static const QRegularExpression separator(QStringLiteral("[/\\-. ]+"));
    const QString text = typed.trimmed();
    if (blank)
        *blank = text.isEmpty();
    if (text.isEmpty())
        return {};
    QStringList parts;
    if (text.contains(separator)) {
        parts = text.split(separator, Qt::SkipEmptyParts);
        if (parts.isEmpty() || parts.size() > 3)
            return {};
        for (int i = 0; i < 2 && i < parts.size(); ++i)
            if (parts[i].size() > 2)
                return {};
    } else {
        // Digits only: the day, the day and month, then the year in two or four.
        switch (text.size()) {
        case 1:
        case 2:
            parts = {text};
            break;
        case 4:
            parts = {text.left(2), text.mid(2)};
            break;
        case 6:
        case 8:
            parts = {text.left(2), text.mid(2, 2), text.mid(4)};
            break;
        default:
            return {};
        }
    }
    for (const QString &part : std::as_const(parts))
        for (const QChar c : part)
            if (c < u'0' || c > u'9')
                return {};
    const QDate base = shown.isValid() ? shown : Clock::today();
    const int day = parts[0].toInt();
    const int month = parts.size() > 1 ? parts[1].toInt() : base.month();
    int year = base.year();
    if (parts.size() > 2) {
        const QString &y = parts[2];
        if (y.size() == 4) {
            year = y.toInt();
        } else if (y.size() == 2) {
            // A two-digit year is the one of this century, unless that lies
            // more than twenty years ahead (a birth date).
            year = 2000 + y.toInt();
            if (year > Clock::today().year() + 20)
                year -= 100;
        } else {
            return {};
        }
    }
    const QDate date(year, month, day);
    return date.isValid() && date > emptyDate() ? date : QDate();
}

QString entryCaption(const QWidget *entry)
{
    QString caption;
    for (const QWidget *w = entry; w && caption.isEmpty(); w = qobject_cast<const QComboBox *>(w->parentWidget()))
        caption = w->property("caption").toString();
    caption.remove(u'&');
    // A caption's mark of a required entry is no part of its name.
    while (caption.endsWith(u'*'))
        caption.chop(1);
    return caption.trimmed();
}

QString DateEdit::refusal() const
{
    const QString caption = entryCaption(this);
    return QStringLiteral("%1 \"%2\" Bukan Tanggal, Ketik Tanggal Seperti 01122026 atau 01/12/2026 ..!")
        .arg(caption.isEmpty() ? QStringLiteral("Isian") : caption, lineEdit()->text().trimmed());
}

bool DateEdit::takeTyped(bool tell)
{
    if (!m_typing)
        return true;
    bool blank = false;
    const QDate typed = readTyped(lineEdit()->text(), isEmpty() ? QDate() : date(), &blank);
    if (!blank && !typed.isValid()) {
        if (tell) {
            Dialogs::warning(refusal());
            setFocus();
            const QSignalBlocker quiet(lineEdit());
            lineEdit()->selectAll();
        }
        return false;
    }
    stopTyping();
    const QDate taken = blank ? emptyDate() : typed;
    if (taken == this->date())
        showHeldDate();
    else
        setDate(taken);
    return true;
}

QValidator::State DateEdit::validate(QString &input, int &pos) const
{
    // A date being typed is read when it is taken, not section by section.
    if (m_typing)
        return QValidator::Intermediate;
    return QDateEdit::validate(input, pos);
}

void DateEdit::fixup(QString &input) const
{
    if (!m_typing)
        QDateEdit::fixup(input);
}

void DateEdit::keyPressEvent(QKeyEvent *event)
{
    const QString text = event->text();
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    const bool digit = plain && text.size() == 1 && text.front() >= u'0' && text.front() <= u'9';
    if (typesWholeDates()) {
        const bool separator = plain && text.size() == 1 && QStringLiteral("/-. ").contains(text.front());
        if (digit || (m_typing && separator)) {
            {
                // The edit's own section handling stays out of a date being
                // typed: it would put the shown date back as the cursor moves.
                const QSignalBlocker quiet(lineEdit());
                if (!m_typing) {
                    // A new date, whatever was selected or where the cursor stood.
                    m_typing = true;
                    lineEdit()->setText(QString());
                }
                lineEdit()->insert(text);
            }
            // A whole date with its four-digit year is taken at once.
            static const QRegularExpression whole(
                QStringLiteral("^(\\d{8}|\\d{1,2}[/\\-. ]+\\d{1,2}[/\\-. ]+\\d{4})$"));
            if (whole.match(lineEdit()->text().trimmed()).hasMatch())
                takeTyped();
            event->accept();
            return;
        }
        if (m_typing) {
            switch (event->key()) {
            case Qt::Key_Backspace:
            case Qt::Key_Delete:
            case Qt::Key_Left:
            case Qt::Key_Right:
            case Qt::Key_Home:
            case Qt::Key_End: {
                const QSignalBlocker quiet(lineEdit());
                lineEdit()->event(event);
                return;
            }
            case Qt::Key_Escape:
                // The entry is dropped; the date shown before comes back.
                stopTyping();
                showHeldDate();
                event->accept();
                return;
            default:
                if (!takeTyped()) {
                    event->accept();
                    return;
                }
                if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
                    event->accept();
                    return;
                }
                break;
            }
        }
    }
    // Stepping a blank edit starts from today, rather than from the
    // placeholder year.
    if (isEmpty() && (digit || event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)) {
        setDate(Clock::today());
        setSelectedSection(QDateTimeEdit::DaySection);
        if (!digit)
            return;
    }
    if (!isEmpty() && (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace)
        && lineEdit()->selectedText() == lineEdit()->text()) {
        clear();
        return;
    }
    QDateEdit::keyPressEvent(event);
}

bool DateEdit::focusNextPrevChild(bool next)
{
    // Tab leaves a date being typed (once it is taken) rather than moving
    // between the parts of the shown date.
    if (m_typing) {
        if (!takeTyped())
            return true;
        return QWidget::focusNextPrevChild(next);
    }
    return QDateEdit::focusNextPrevChild(next);
}

void DateEdit::focusOutEvent(QFocusEvent *event)
{
    if (m_typing && !takeTyped(false)) {
        // Refused on the way out: the box shows its date again and the user
        // is told, then comes back to the entry to correct it.
        const QString typed = lineEdit()->text();
        const QString message = refusal();
        stopTyping();
        QDateEdit::focusOutEvent(event);
        QPointer<DateEdit> self(this);
        QMetaObject::invokeMethod(
            this,
            [self, typed, message] {
                Dialogs::warning(message);
                if (!self || !self->isVisible() || !self->isEnabled())
                    return;
                self->setFocus();
                const QSignalBlocker quiet(self->lineEdit());
                self->m_typing = true;
                self->lineEdit()->setText(typed);
                self->lineEdit()->selectAll();
            },
            Qt::QueuedConnection);
        return;
    }
    QDateEdit::focusOutEvent(event);
}

void DateEdit::mousePressEvent(QMouseEvent *event)
{
    if (m_typing && !takeTyped()) {
        event->accept();
        return;
    }
    const bool blank = isEmpty();
    QDateEdit::mousePressEvent(event);
    if (blank && calendarWidget()) {
        const QDate today = Clock::today();
        calendarWidget()->setCurrentPage(today.year(), today.month());
    }
}

TriStateCheck::TriStateCheck(QWidget *parent) : QCheckBox(parent)
{
    setTristate(true);
    setCheckState(Qt::PartiallyChecked);
}

TriStateCheck::TriStateCheck(const QString &text, QWidget *parent) : TriStateCheck(parent)
{
    setText(text);
}

QVariant TriStateCheck::value() const
{
    switch (checkState()) {
    case Qt::Checked:
        return m_values == Values::YesNo ? QVariant(QStringLiteral("Y")) : QVariant(1);
    case Qt::Unchecked:
        return m_values == Values::YesNo ? QVariant(QStringLiteral("N")) : QVariant(0);
    default:
        return {};
    }
}

void TriStateCheck::setValue(const QVariant &value)
{
    Qt::CheckState state = Qt::PartiallyChecked;
    if (!value.isNull()) {
        const QString s = db::values::toString(value).trimmed();
        bool isNumber = false;
        const double n = s.toDouble(&isNumber);
        if (isNumber)
            state = n != 0.0 ? Qt::Checked : Qt::Unchecked;
        else if (s.compare(u"Y", Qt::CaseInsensitive) == 0 || s.compare(u"T", Qt::CaseInsensitive) == 0
                 || s.compare(u"true", Qt::CaseInsensitive) == 0)
            state = Qt::Checked;
        else if (s.compare(u"N", Qt::CaseInsensitive) == 0 || s.compare(u"F", Qt::CaseInsensitive) == 0
                 || s.compare(u"false", Qt::CaseInsensitive) == 0)
            state = Qt::Unchecked;
    }
    setCheckState(state);
}

LookupCombo::LookupCombo(QWidget *parent) : QComboBox(parent)
{
    connect(this, &QComboBox::currentIndexChanged, this, [this] { emit currentKeyChanged(currentKey()); });
}

void LookupCombo::fill(db::Dataset &rows, const QString &keyField, const QStringList &displayFields, bool allowEmpty)
{
    const int key = rows.field(keyField).index();
    std::vector<int> shown;
    for (const QString &name : displayFields)
        shown.push_back(rows.field(name).index());
    const QSignalBlocker quiet(this);
    clear();
    m_allowEmpty = allowEmpty;
    if (allowEmpty)
        addItem(QString(), QVariant());
    for (int r = 0; r < rows.recordCount(); ++r) {
        QStringList texts;
        for (int f : shown)
            texts << db::values::toString(rows.cell(r, f));
        addItem(texts.join(m_separator), rows.cell(r, key));
    }
    setCurrentIndex(allowEmpty ? 0 : -1);
}

void LookupCombo::fill(db::Connection &connection, const QString &sql, const QString &keyField,
                       const QStringList &displayFields, bool allowEmpty)
{
    db::Query rows(connection, sql);
    rows.open();
    fill(rows, keyField, displayFields, allowEmpty);
}

void LookupCombo::fill(const std::vector<std::pair<QVariant, QString>> &choices, bool allowEmpty)
{
    const QSignalBlocker quiet(this);
    clear();
    m_allowEmpty = allowEmpty;
    if (allowEmpty)
        addItem(QString(), QVariant());
    for (const auto &[key, caption] : choices)
        addItem(caption, key);
    setCurrentIndex(allowEmpty ? 0 : -1);
}

QVariant LookupCombo::currentKey() const
{
    return currentIndex() < 0 ? QVariant() : itemData(currentIndex());
}

bool LookupCombo::setCurrentKey(const QVariant &key)
{
    if (!key.isNull()) {
        for (int i = 0; i < count(); ++i) {
            const QVariant item = itemData(i);
            if (!item.isNull() && db::values::compare(item, key) == 0) {
                setCurrentIndex(i);
                return true;
            }
        }
    }
    setCurrentIndex(m_allowEmpty ? 0 : -1);
    return key.isNull() && m_allowEmpty;
}

namespace {

// Refuses a text longer than its entry's column and says so once the key or
// paste that brought it has been handled.
class LengthLimit : public QValidator {
public:
    LengthLimit(QLineEdit *edit, int size) : QValidator(edit), m_edit(edit), m_size(size) {}

    int size() const { return m_size; }

    State validate(QString &input, int &) const override
    {
        if (input.size() <= m_size)
            return Acceptable;
        if (!m_told) {
            m_told = true;
            auto *self = const_cast<LengthLimit *>(this);
            QMetaObject::invokeMethod(self, [self] { self->tell(); }, Qt::QueuedConnection);
        }
        return Invalid;
    }

private:
    void tell()
    {
        const QString caption = entryCaption(m_edit);
        ui::Dialogs::warning((caption.isEmpty() ? QStringLiteral("Isian") : caption)
                             + QStringLiteral(" Terlalu Panjang, Maksimal %1 Karakter ..!").arg(m_size));
        m_told = false;
        if (m_edit)
            m_edit->setFocus();
    }

    QPointer<QLineEdit> m_edit;
    int m_size;
    mutable bool m_told = false;
};

} // namespace

CodeCombo::CodeCombo(QWidget *parent) : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    m_edit = new MaskEdit(this);
    setLineEdit(m_edit);
    // A code is typed whole; the list is a choice, not a completion.
    setCompleter(nullptr);
    auto *view = new QTableView(this);
    view->horizontalHeader()->hide();
    view->verticalHeader()->hide();
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setShowGrid(false);
    setModel(new QStandardItemModel(0, 2, this));
    setView(view);
    setModelColumn(0);
}

void CodeCombo::fill(db::Dataset &rows, const QString &codeField, const QString &nameField)
{
    const int code = rows.field(codeField).index();
    const int name = rows.field(nameField).index();
    const QString typed = currentText();
    const QSignalBlocker quiet(this);
    auto *items = static_cast<QStandardItemModel *>(model());
    items->removeRows(0, items->rowCount());
    for (int r = 0; r < rows.recordCount(); ++r)
        items->appendRow({new QStandardItem(db::values::toString(rows.cell(r, code))),
                          new QStandardItem(db::values::toString(rows.cell(r, name)))});
    setCurrentIndex(-1);
    setEditText(typed);
    auto *table = static_cast<QTableView *>(view());
    table->resizeColumnsToContents();
    table->setMinimumWidth(fontMetrics().averageCharWidth() * 50);
}

void CodeCombo::setCode(const QString &code)
{
    const int row = findText(code);
    if (row >= 0)
        setCurrentIndex(row);
    else
        setEditText(code);
}

void CodeCombo::showPopup()
{
    m_listOpen = true;
    QComboBox::showPopup();
}

void CodeCombo::hidePopup()
{
    QComboBox::hidePopup();
    // The combo hides a list that is not open too (losing the focus, a
    // new model): only the list the user opened closes up.
    if (!std::exchange(m_listOpen, false))
        return;
    // After a choice the combo takes the chosen code once the list is gone.
    QMetaObject::invokeMethod(this, &CodeCombo::closedUp, Qt::QueuedConnection);
}

void limitLength(QLineEdit *edit, int size)
{
    if (!edit || size <= 0)
        return;
    if (edit->validator() && !dynamic_cast<const LengthLimit *>(edit->validator())) {
        // An entry with a validator of its own is only cut at its column.
        edit->setMaxLength(size);
        return;
    }
    // The validator sees the whole typed or pasted text, which a maximum
    // length would already have cut without a word.
    edit->setMaxLength(32767);
    delete edit->validator();
    edit->setValidator(new LengthLimit(edit, size));
}

void typeInCapitals(QLineEdit *edit)
{
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString &text) {
        if (text == text.toUpper())
            return;
        const int at = edit->cursorPosition();
        edit->setText(text.toUpper());
        edit->setModified(true);
        edit->setCursorPosition(at);
    });
}

int lengthLimit(const QLineEdit *edit)
{
    if (const auto *limit = dynamic_cast<const LengthLimit *>(edit->validator()))
        return limit->size();
    return edit->maxLength();
}

} // namespace ui
