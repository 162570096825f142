#include "platform/ui/Layout.h"

#include "platform/ui/Edits.h"

#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

namespace ui {

namespace {

constexpr char kFitted[] = "velmoraFitted";
// The characters a line edit was fitted to by what it takes (fitToContent).
constexpr char kContentWidth[] = "velmoraContentWidth";
// Room for an unlimited line edit.
constexpr int kUnlimitedLength = 32767;
// The widest a combo box grows to show its longest item.
constexpr int kComboMostCharacters = 60;
// The widest a long entry is made, and the least of one sharing a row.
constexpr int kEntryMostCharacters = 45;
constexpr int kSharedLeast = 20;

// The room of `characters` characters of the widget's font, with its frame
// (and a combo box's arrow).
int widthFor(QWidget *widget, int characters)
{
    const QFontMetrics metrics(widget->font());
    // The widest digit stands for a character: codes and amounts are mostly
    // digits and capitals of about that width.
    const int text = metrics.horizontalAdvance(QLatin1Char('0')) * characters;
    int frame = 12;
    if (qobject_cast<QComboBox *>(widget))
        frame += widget->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 8;
    return text + frame;
}

// A long entry in a row of fields: as wide as what it takes where its row has
// the room, narrower (down to kSharedLeast characters) where it has not, so
// that a form with long entries side by side still fits a laptop's window.
class GivingEntry : public QWidgetItem {
public:
    using QWidgetItem::QWidgetItem;

    QSize sizeHint() const override
    {
        const QSize hint = QWidgetItem::sizeHint();
        return isEmpty() ? hint : QSize(widget()->maximumWidth(), hint.height());
    }
};

// The widgets of one cell of a FieldGrid, from the left.
class FieldBox : public QHBoxLayout {
public:
    void insertEntry(int index, QWidget *w)
    {
        auto *edit = qobject_cast<QLineEdit *>(w);
        const int characters = edit ? edit->property(kContentWidth).toInt() : 0;
        if (characters <= kSharedLeast) {
            insertWidget(index, w);
            return;
        }
        edit->setMinimumWidth(widthFor(edit, kSharedLeast));
        edit->setMaximumWidth(widthFor(edit, characters));
        addChildWidget(edit);
        insertItem(index, new GivingEntry(edit));
    }
};

// Refits the font of a shrinking display when its text or its size changes.
class FontFitter : public QObject {
public:
    FontFitter(QLineEdit *edit) : QObject(edit), m_edit(edit), m_largest(edit->font().pointSizeF())
    {
        QObject::connect(edit, &QLineEdit::textChanged, this, [this] { fit(); });
        edit->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_edit && event->type() == QEvent::Resize)
            fit();
        return false;
    }

private:
    void fit()
    {
        QFont font = m_edit->font();
        font.setPointSizeF(m_largest);
        // Room inside the frame and its text margins.
        const int room = m_edit->contentsRect().width() - 8;
        while (font.pointSizeF() > 6 && QFontMetrics(font).horizontalAdvance(m_edit->text()) > room)
            font.setPointSizeF(font.pointSizeF() - 1);
        if (font != m_edit->font())
            m_edit->setFont(font);
    }

    QLineEdit *m_edit;
    qreal m_largest;
};

// Line edits that have not been given a width get one from their length,
// and so do combo boxes whose typing is limited.
// A line edit is at most `most` characters wide.
void fitEntry(QWidget *w, int most = kEntryMostCharacters)
{
    if (auto *edit = qobject_cast<QLineEdit *>(w); edit && !edit->property(kFitted).toBool())
        fitToContent(edit, 4, most);
    // A combo box that takes typing holds as much as its entry takes.
    else if (auto *combo = qobject_cast<QComboBox *>(w);
             combo && combo->isEditable() && !combo->property(kFitted).toBool()
             && lengthLimit(combo->lineEdit()) < kUnlimitedLength)
        fitWidth(combo, std::clamp(lengthLimit(combo->lineEdit()), 4, kEntryMostCharacters));
}

} // namespace

void shrinkFontToFit(QLineEdit *edit)
{
    new FontFitter(edit);
}

void fitWidth(QWidget *widget, int characters)
{
    if (auto *combo = qobject_cast<QComboBox *>(widget))
        fitToItems(combo, characters);
    else
        widget->setFixedWidth(widthFor(widget, characters));
    widget->setProperty(kFitted, true);
    widget->setProperty(kContentWidth, QVariant());
}

void fitToItems(QComboBox *combo, int least)
{
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    if (least > 0)
        combo->setMinimumWidth(widthFor(combo, least));
    // A width the form set itself stays.
    if (least > 0 || combo->maximumWidth() == QWIDGETSIZE_MAX)
        combo->setMaximumWidth(widthFor(combo, std::max(least, kComboMostCharacters)));
}

void fitToContent(QLineEdit *edit, int least, int most)
{
    const int limit = lengthLimit(edit);
    const int length = limit >= kUnlimitedLength ? most : limit;
    const int characters = std::clamp(length, least, most);
    fitWidth(edit, characters);
    edit->setProperty(kContentWidth, characters);
}

FieldGrid::FieldGrid() : m_grid(new QGridLayout)
{
    m_grid->setColumnStretch(100, 1);
}

QHBoxLayout *FieldGrid::widgetsBox(const std::vector<QWidget *> &widgets)
{
    auto *box = new FieldBox;
    box->setContentsMargins(0, 0, 0, 0);
    // Long entries side by side share the width one of them would take.
    int toFit = 0;
    for (QWidget *w : widgets)
        if (auto *edit = qobject_cast<QLineEdit *>(w); edit && !edit->property(kFitted).toBool())
            ++toFit;
    const int most = toFit > 1 ? std::max(kSharedLeast, kEntryMostCharacters / toFit) : kEntryMostCharacters;
    for (QWidget *w : widgets) {
        fitEntry(w, most);
        box->insertEntry(-1, w);
    }
    box->addStretch(1);
    return box;
}

FieldGrid &FieldGrid::row(const QString &caption, QWidget *widget)
{
    return row(caption, {widget});
}

FieldGrid &FieldGrid::row(const QString &caption, std::initializer_list<QWidget *> widgets)
{
    return at(m_next, 0, caption, widgets);
}

FieldGrid &FieldGrid::row(std::initializer_list<QWidget *> widgets)
{
    return at(m_next, 0, QString(), widgets);
}

FieldGrid &FieldGrid::at(int row, int column, const QString &caption, std::initializer_list<QWidget *> widgets)
{
    return at(row, column, caption, std::vector<QWidget *>(widgets));
}

FieldGrid &FieldGrid::at(int row, int column, const QString &caption, const std::vector<QWidget *> &widgets)
{
    if (!caption.isEmpty()) {
        m_grid->addWidget(new QLabel(caption), row, column * 2);
        // The entry's caption, for messages that name it (limitLength).
        if (!widgets.empty() && widgets.front() && !widgets.front()->property("caption").isValid())
            widgets.front()->setProperty("caption", caption);
    }
    m_grid->addLayout(widgetsBox(widgets), row, column * 2 + 1);
    m_next = std::max(m_next, row + 1);
    return *this;
}

FieldGrid &FieldGrid::append(int row, int column, QWidget *widget)
{
    QLayoutItem *cell = m_grid->itemAtPosition(row, column * 2 + 1);
    auto *box = cell ? qobject_cast<QHBoxLayout *>(cell->layout()) : nullptr;
    if (!box)
        return at(row, column, QString(), {widget});
    fitEntry(widget);
    // Before the stretch.
    if (auto *fields = dynamic_cast<FieldBox *>(box))
        fields->insertEntry(box->count() - 1, widget);
    else
        box->insertWidget(box->count() - 1, widget);
    return *this;
}

QLabel *FieldGrid::captionAt(int row, int column) const
{
    QLayoutItem *cell = m_grid->itemAtPosition(row, column * 2);
    return cell ? qobject_cast<QLabel *>(cell->widget()) : nullptr;
}

QHBoxLayout *buttonBar(std::initializer_list<QWidget *> buttons)
{
    auto *bar = new QHBoxLayout;
    for (QWidget *b : buttons)
        bar->addWidget(b);
    bar->addStretch(1);
    return bar;
}

QGroupBox *group(QWidget *parent, const QString &title, QLayout *layout)
{
    auto *box = new QGroupBox(title, parent);
    box->setLayout(layout);
    return box;
}

QLabel *heading(QWidget *parent, const QString &objectName, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(objectName);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * 1.5);
    font.setBold(true);
    label->setFont(font);
    return label;
}

QLineEdit *readOnly(QLineEdit *entry)
{
    entry->setReadOnly(true);
    entry->setFocusPolicy(Qt::NoFocus);
    return entry;
}

} // namespace ui
