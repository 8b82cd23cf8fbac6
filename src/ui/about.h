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
    void TntPanel1Click(QObject* Sender); // a click anywhere on the window's face
    void Button1Click(QObject* Sender);   // ОК, shown in the About box only

    TTntPanel* TntPanel1; // the raised face of the whole window
    TTntLabel* TntLabel7; // the copyright line (About box only)
    TImage* Image1;       // the program's icon
    TBevel* Bevel1;       // the line above the button (About box only)
    TBevel* Bevel2;       // the line under the name
    TImage* Image2;       // the picture of the name and the subtitle
    TButton* Button1;     // ОК
    TPanel* Panel2;       // the sunken frame of the version
    TPanel* Panel1;       // the version, "2.0"

    static constexpr int kClientWidth = 388;
    static constexpr int kClientHeight = 153;
    static constexpr int kSplashHeight = 115;
    // The dialog frame of the design, on either side.
    static constexpr int kDialogFrame = 3;
};

// The copyright line of the About window.
extern const QString kCopyrightLine;
