#include "platform/widgets/controls.h"

#include <QKeyEvent>
#include <QPainter>
#include <QShortcut>
#include <qdrawutil.h>

#include <algorithm>
#include <cmath>

// ---------------------------------------------------------------------------------------------
// TTntStatusBar

TTntStatusBar::TTntStatusBar(QWidget* parent) : QWidget(parent)
{
    setFixedHeight(19);
    setPanelWidths({50});
}

void TTntStatusBar::setPanelWidths(const QList<int>& widths)
{
    m_panels.resize(widths.size());
    for (qsizetype i = 0; i < widths.size(); ++i)
        m_panels[i].width = widths[i];
    measureTexts();
    update();
}

void TTntStatusBar::setPanelText(int i, const QString& text)
{
    if (i < 0 || i >= m_panels.size() || m_panels[i].text == text)
        return;
    // A search sets a panel's text at every hit: the text is measured once here, and not at all
    // for the last panel, whose width does not depend on it.
    const int widthBefore = panelWidth(i);
    m_panels[i].text = text;
    m_panels[i].textWidth = i == m_panels.size() - 1 || text.isEmpty() ? 0 : textWidthOf(text);
    if (panelWidth(i) == widthBefore)
        update(panelRect(i));
    else
        update(); // the panels to its right move
}

int TTntStatusBar::panelWidth(int i) const
{
    return panelRect(i).width();
}

namespace {

// The panel's frame and the space on either side of its text, as painted.
constexpr int kPanelTextMargins = 2 + 3 + 2;

} // namespace

int TTntStatusBar::fittedWidth(int i) const
{
    const Panel& panel = m_panels[i];
    if (panel.text.isEmpty())
        return panel.width;
    return std::max(panel.width, panel.textWidth + kPanelTextMargins);
}

void TTntStatusBar::measureTexts()
{
    for (qsizetype i = 0; i < m_panels.size(); ++i) {
        Panel& panel = m_panels[i];
        panel.textWidth = i == m_panels.size() - 1 || panel.text.isEmpty() ? 0 : textWidthOf(panel.text);
    }
}

int TTntStatusBar::textWidthOf(const QString& text) const
{
    // The whole-pixel advance of the text is rounded, down as often as up: a text measured so
    // would be cut short by a fraction of a pixel for some numbers and not for others.
    return static_cast<int>(std::ceil(QFontMetricsF(font()).horizontalAdvance(text)));
}

QRect TTntStatusBar::textRect(int i) const
{
    return panelRect(i).adjusted(0, 2, -2, 0).adjusted(3, 0, -2, 0);
}

QString TTntStatusBar::shownText(int i) const
{
    const QString& text = m_panels.value(i).text;
    const qreal room = textRect(i).width();
    if (QFontMetricsF(font()).horizontalAdvance(text) <= room)
        return text;
    return QFontMetricsF(font()).elidedText(text, Qt::ElideRight, room);
}

QRect TTntStatusBar::panelRect(int i) const
{
    if (i < 0 || i >= m_panels.size())
        return {};
    int left = 0;
    for (int k = 0; k < i; ++k)
        left += fittedWidth(k);
    const int width = i == m_panels.size() - 1 ? std::max(0, this->width() - left) : fittedWidth(i);
    return QRect(left, 0, width, height());
}

void TTntStatusBar::changeEvent(QEvent* event)
{
    // The panels fit their texts in the new font.
    if (event->type() == QEvent::FontChange) {
        measureTexts();
        update();
    }
    QWidget::changeEvent(event);
}

QSize TTntStatusBar::sizeHint() const
{
    return QSize(200, 19);
}

void TTntStatusBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    for (int i = 0; i < m_panels.size(); ++i) {
        qDrawShadePanel(&painter, panelRect(i).adjusted(0, 2, -2, 0), palette(), true, 1);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(textRect(i), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, shownText(i));
    }
}

// ---------------------------------------------------------------------------------------------
// TTntPanel

TTntPanel::TTntPanel(QWidget* parent) : QFrame(parent)
{
    setBevelOuter(Bevel::Raised);
}

void TTntPanel::setBevelOuter(Bevel bevel)
{
    switch (bevel) {
    case Bevel::None:
        setFrameStyle(QFrame::NoFrame);
        break;
    case Bevel::Raised:
        setFrameStyle(QFrame::Panel | QFrame::Raised);
        break;
    case Bevel::Lowered:
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
        break;
    }
    setLineWidth(1);
}

void TTntPanel::setCaption(const QString& caption)
{
    m_caption = caption;
    update();
}

void TTntPanel::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    if (m_caption.isEmpty())
        return;
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(contentsRect(), Qt::AlignCenter, m_caption);
}

void TTntPanel::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}

void TTntPanel::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT OnClick();
}

// ---------------------------------------------------------------------------------------------
// TTntLabel

TTntLabel::TTntLabel(const QString& text, QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setText(text);
}

void TTntLabel::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}

void TTntLabel::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}

// ---------------------------------------------------------------------------------------------
// TBevel

TBevel::TBevel(QWidget* parent, Shape shape) : QWidget(parent), m_shape(shape)
{}

void TBevel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor dark = palette().color(QPalette::Dark);
    const QColor light = palette().color(QPalette::Light);
    if (m_shape == Shape::BottomLine) {
        painter.setPen(dark);
        painter.drawLine(0, height() - 2, width() - 1, height() - 2);
        painter.setPen(light);
        painter.drawLine(0, height() - 1, width() - 1, height() - 1);
        return;
    }
    qDrawShadeRect(&painter, rect(), palette(), true, 1);
}

// ---------------------------------------------------------------------------------------------
// Buttons

TButton::TButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent)
{
    // No button is the window's default: Enter in an edit presses nothing, Enter on a focused
    // button presses that button.
    setAutoDefault(false);
}

void TButton::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void TButton::setCancel(bool cancel)
{
    m_cancel = cancel;
    if (cancel && !m_escape) {
        m_escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
        m_escape->setContext(Qt::WindowShortcut);
        connect(m_escape, &QShortcut::activated, this, &QPushButton::click);
    }
    if (m_escape)
        m_escape->setEnabled(cancel);
}

TSpeedButton::TSpeedButton(QWidget* parent) : QToolButton(parent)
{
    setCheckable(true);
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
}

// ---------------------------------------------------------------------------------------------
// TForm

TForm::TForm(QWidget* parent) : QDialog(parent)
{
    // A dialog frame: the caption and the close box, and no buttons to minimise or maximise.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
}

int TForm::ShowModal()
{
    return exec();
}

void TForm::keyPressEvent(QKeyEvent* event)
{
    // Esc closes a window only through its cancel button, which catches the key itself.
    if (event->key() == Qt::Key_Escape) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}
