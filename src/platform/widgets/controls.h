#pragma once

#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QToolButton>

// The simple controls of the windows: thin classes over Qt widgets that behave as the program
// expects. The list box and the edits have headers of their own (listbox.h, edits.h), and so has
// the rich text view (tntrichedit.h).

// Gives a control of a window its object name, which is the name of the window's member that
// holds it (tests find it by that name), and its place as designed.
template <typename Control> Control* placed(Control* control, const char* name, const QRect& bounds)
{
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(bounds);
    return control;
}

// A status bar of panels: each but the last has its width, which it outgrows to show its whole
// text; the last reaches the right end.
class TTntStatusBar : public QWidget
{
    Q_OBJECT

public:
    explicit TTntStatusBar(QWidget* parent = nullptr);

    void setPanelWidths(const QList<int>& widths);
    int panelCount() const { return static_cast<int>(m_panels.size()); }
    QString panelText(int i) const { return m_panels.value(i).text; }
    void setPanelText(int i, const QString& text);
    // The text as panel i shows it: whole, or cut short with "…" in a last panel too narrow.
    QString shownText(int i) const;
    int panelWidth(int i) const;
    QRect panelRect(int i) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Panel
    {
        int width = 50; // the least width
        QString text;
        int textWidth = 0; // of the text in the current font; the last panel's is not needed
    };
    // The width of panel i, the last one aside.
    int fittedWidth(int i) const;
    // The room a text takes in the current font, in whole pixels and never less than it needs.
    int textWidthOf(const QString& text) const;
    // Where panel i's text is painted.
    QRect textRect(int i) const;
    // Measures the texts again: the panels, or the font, have changed.
    void measureTexts();

    QList<Panel> m_panels;
};

// A panel: a frame with an optional bevel and a caption in its middle.
class TTntPanel : public QFrame
{
    Q_OBJECT

public:
    enum class Bevel
    {
        None,
        Raised,
        Lowered,
    };
    explicit TTntPanel(QWidget* parent = nullptr);

    void setBevelOuter(Bevel bevel);
    void setCaption(const QString& caption);
    QString caption() const { return m_caption; }

Q_SIGNALS:
    void OnClick();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString m_caption;
};

using TPanel = TTntPanel;

// A label. It shows its text as given, never as markup. Like every control, it takes the clicks
// made on it: they do not reach its parent.
class TTntLabel : public QLabel
{
    Q_OBJECT

public:
    explicit TTntLabel(QWidget* parent = nullptr) : TTntLabel(QString(), parent) {}
    explicit TTntLabel(const QString& text, QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// A picture; it takes the clicks made on it.
class TImage : public TTntLabel
{
    Q_OBJECT

public:
    using TTntLabel::TTntLabel;
};

// A bevel: a sunken line along the bottom edge, or a sunken box.
class TBevel : public QWidget
{
    Q_OBJECT

public:
    enum class Shape
    {
        Box,
        BottomLine,
    };
    explicit TBevel(QWidget* parent = nullptr, Shape shape = Shape::Box);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override { event->accept(); }

private:
    Shape m_shape;
};

// A push button: Enter and Space press it when it has the focus; when it is the cancel button,
// Esc presses it.
class TButton : public QPushButton
{
    Q_OBJECT

public:
    explicit TButton(const QString& caption, QWidget* parent = nullptr);
    void setCancel(bool cancel);
    bool isCancel() const { return m_cancel; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool m_cancel = false;
    class QShortcut* m_escape = nullptr;
};

// A push button with an optional glyph.
class TTntBitBtn : public TButton
{
    Q_OBJECT

public:
    explicit TTntBitBtn(QWidget* parent = nullptr) : TButton(QString(), parent) {}
};

// A speed button: flat, not a tab stop; latching, a click inverts its pressed state before the
// click handler runs.
class TSpeedButton : public QToolButton
{
    Q_OBJECT

public:
    explicit TSpeedButton(QWidget* parent = nullptr);

    bool down() const { return isChecked(); }
    void setDown(bool down) { setChecked(down); }
};

// A splitter between two controls; dragging it changes their widths.
class TTntSplitter : public QSplitter
{
    Q_OBJECT

public:
    explicit TTntSplitter(QWidget* parent = nullptr) : QSplitter(Qt::Horizontal, parent)
    {
        setHandleWidth(4);
        setChildrenCollapsible(false);
    }
};

// A progress bar from 0 to 100, starting at 0.
class TProgressBar : public QProgressBar
{
    Q_OBJECT

public:
    explicit TProgressBar(QWidget* parent = nullptr) : QProgressBar(parent)
    {
        setRange(0, 100);
        setValue(0);
        setTextVisible(false);
        // Each new value is painted across the whole bar. The bar of Qt repaints itself only when
        // its value has moved some pixels since it was last painted, and takes any paint for
        // that, also one of a single column that a neighbour's repaint reaches: a status bar that
        // repaints the panel beside it at every hit kept the fill from ever showing.
        connect(this, &QProgressBar::valueChanged, this, [this] { update(); });
    }
};

// A window of the program other than the main one. Shown modally it returns when it closes,
// and closing it gives the cancel result; Esc closes it only through a cancel button.
class TForm : public QDialog
{
    Q_OBJECT

public:
    explicit TForm(QWidget* parent = nullptr);
    int ShowModal();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
