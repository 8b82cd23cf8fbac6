#pragma once

#include "platform/widgets/controls.h"

// The About window. Shown in full it is the About box; without its frame and cut to 115 pixels
// it is the splash of the start-up.
class TForm3 : public TForm
{
    Q_OBJECT

public:
    explicit TForm3(QWidget* parent = nullptr);

    // Cuts the window down to the splash and shows it, drawn at once.
    void showAsSplash();
    // Shows the About box modally, centred over its parent, and returns when it closes.
    int showAsAboutBox();

    // Both close the window: a modal box ends, the splash hides.
    void TntPanel1Click(QObject* Sender);
    void Button1Click(QObject* Sender);

    TTntPanel* TntPanel1;
    TTntLabel* TntLabel7;
    TImage* Image1;
    TBevel* Bevel1;
    TBevel* Bevel2;
    TImage* Image2;
    TButton* Button1;
    TPanel* Panel2;
    TPanel* Panel1;

    static constexpr int kClientWidth = 388;
    static constexpr int kClientHeight = 153;
    static constexpr int kSplashHeight = 115;
    // The dialog frame of the design, on either side.
    static constexpr int kDialogFrame = 3;
};

// The copyright line of the About window.
extern const QString kCopyrightLine;
