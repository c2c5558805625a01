#pragma once
// CenWuAnNiu1: the custom-drawn push button. It draws a face, an optional icon
// (SVG bytes through the icon cache, or an image resource), one or more text
// lines and a border in the colours of its visual state (0 normal, 1 hover,
// 2 pressed, 3 disabled), and raises click (on the left press), double-click,
// right-click (on the right release), mouse-move, key-down and checked-changing.
//
// Every frame is drawn into the hidden `canvas` and copied in one step onto the
// visible `surface`, which takes the mouse, the keys and the tool-tip; nothing
// is drawn before the first shown event. The hover look lasts only while the
// pointer is over the button. `hoverTimer` polls the cursor every 50 ms while
// the pointer moves over the button or presses it, and ends the look once the
// cursor has left. A tick that finds the pointer at rest inside stops it; the
// next move arms it again and the surface's leave event looks at once, so a
// pointer resting on a button costs nothing. What else takes the pointer from
// it (a window shown over it, its window losing the pointer, the program
// losing the activation) ends the look through a HoverWatch, which brings it
// back, the poll still asleep, once the pointer rests on the button again.
//
// Colours are 0x00BBGGRR; each list is indexed by visual state. Special values:
// -2 the list's normal entry, 0xFF000000 `backColour`, -1 the system face colour.
// Owners set `state` to 3 / 0 to disable / enable and call Redraw, and set the
// colour lists and the other public fields directly.

#include "platform/core/ByteBlock.h"
#include "platform/core/EventConnection.h"
#include "platform/core/FieldTable.h"
#include "platform/core/Text.h"
#include "platform/ui/BitmapObject.h"
#include "platform/ui/ComponentHost.h"
#include "platform/ui/HoverWatch.h"
#include "platform/ui/PainterControl.h"
#include "platform/ui/TimerControl.h"

#include <cstdint>

class CenWuAnNiu1 : public ComponentHost {
    CENWU_DECLARE_CLASS(CenWuAnNiu1, ComponentHost)
public:
    CenWuAnNiu1();
    // Stops the hover poll; ownerRef goes before the children (see below).
    ~CenWuAnNiu1() override;

    // --- fields, in the order of the properties stream -------------------------
    int32_t reservedValue = 0;
    int32_t notFocusable = 0;      // 0: the surface becomes a tab stop when created
    PainterControl canvas;          // hidden, buffered: every drawing goes here
    TimerControl hoverTimer;        // the 50 ms cursor poll while hovering
    PainterControl surface;         // visible, buffered: mouse, keys, tool-tip
    int32_t state = 0;              // 0 normal, 1 hover, 2 pressed, 3 disabled
    Text toolTipText;
    int32_t centreContent = 1;      // icon and text centred (else from the left margin)
    Text fontText;                  // "微软雅黑, 11, 0, 0, 0, 0, 0" form
    int32_t multiLine = 0;          // the text holds a line feed
    int32_t antiAliasedMark = 0;    // the check mark as a smooth circle
    int32_t toggleStyle = 0;        // checked shows pressed; a markKind replaces the icon
    int32_t markKind = 0;           // 0 none, 1 control height less the gap, 2 text height
    int32_t checked = 0;
    int32_t reservedValue2 = 0;
    int32_t hoverBrightness = 0;    // delta of the hover image made from the normal one
    int32_t autoRedraw = 1;
    int32_t markPrepared = 0;
    int32_t iconDrawWidth = 0, iconDrawHeight = 0;  // 0 = the bitmap's own size
    int32_t ready = 0;              // set by the first shown event
    int32_t pressed = 0;
    int32_t hasFocus = 0;
    int64_t lastPressTime = 0;
    int32_t mouseX = 0, mouseY = 0, cursorX = 0, cursorY = 0;
    int32_t stretchIcon = 0;        // only the icon, stretched over the control
    int32_t iconGap = 5;            // px at 96 DPI
    int32_t leftMargin = 5;         // px at 96 DPI
    int32_t centreLines = 1;
    int32_t transparentColour = 0;  // colour key of the icon bitmap; 0 none
    int32_t backColour = -1;
    int32_t iconHeight = 0, iconWidth = 0;  // px at 96 DPI; 0 follows lineHeight
    int32_t iconColour = 0;         // 0xRRGGBBAA background of rendered SVG icons
    int32_t lineHeight = 0;
    ByteBlock svgSources[4];
    BitmapObject normalBitmap, hoverBitmap, pressedBitmap, disabledBitmap;
    int32_t textColours[4] = {0x000000, 0x0000FF, -2, 0xC0C0C0};
    int32_t faceColours[4] = {0xECECEC, 0xFBF1E5, 0xFBF1E5, -2};
    int32_t borderColours[4] = {0xC0C0C0, 0xDB8417, -2, -2};

    // --- events (handler(owner, the button, user value, arguments)) -------------
    EventConnection MouseMoved;       // Arg1 x, Arg2 y, Arg3 modifier flags
    EventConnection Click;
    EventConnection DoubleClick;
    EventConnection RightClick;
    EventConnection CheckedChanging;  // a result of 1 undoes the toggle
    EventConnection KeyPressed;       // Arg1 virtual-key code, Arg2 modifier flags

    // --- methods ----------------------------------------------------------------
    // The text is the canvas's window text; a line feed makes it multi-line.
    void SetText(const Text& text) override;
    Text GetText() const override { return canvas.GetText(); }
    Text GetCaption() const { return canvas.GetText(); }
    // Applied at once when the window exists, else by the created event.
    void SetFontText(const Text& font) override;
    // A non-empty font goes to the canvas and fontText; lineHeight is measured;
    // SVG icons are re-rendered when they follow the line height or forceIcons.
    void ApplyFontText(const Text& font, int noRedraw, int forceIcons);
    void SetToolTip(const Text& text);
    // Stores and redraws only when the value changes; raises nothing.
    void SetChecked(int value);
    // iconWidth = n, iconHeight = n when it was 0; re-renders when created.
    void SetIconSize(int n);
    // The RCDATA resource id as the normal SVG icon.
    void SetIconById(int id);
    // The image resource id as the normal icon (empty when missing).
    void SetIconBitmap(int id);
    // Renders every non-empty SVG source into its state's bitmap.
    void RerenderIcons(int noRedraw);
    void RenderSvgIcon(ByteBlock& source, BitmapObject& bitmap, int noRedraw);
    // Draws the button into the canvas and shows it on the surface; does
    // nothing before the first shown event, with autoRedraw 0 or without window.
    void Redraw();
    void DrawCheckMark(int x, int y, int size, bool isChecked, bool hover);
    // The left press: toggles checked (checked-changing may refuse), then click.
    void OnPress();

    // --- handlers of the children's and the button's own events --------------
    void OnCreated();
    void OnChildResize(int clientWidth, int clientHeight);
    void OnShown();
    void OnMouseUpNoClick();
    void OnDoubleClick();
    void OnMouseDown();
    void OnMouseUp();
    // After a release: the hover look it shows lasts only while the pointer is on the button.
    void LookAfterRelease(int x, int y);
    void OnMouseMove(int x, int y, int keys);
    // Arms the hover timer, anchored at the pointer's (x, y), unless it runs.
    void FollowPointer(int x, int y);
    // Ends the hover look when the cursor is off the button; otherwise keeps
    // following it, or lets the poll sleep while it rests (no press held).
    void LookAtPointer();
    // Stops the poll and the watch and shows the normal look (unless disabled).
    void EndHover();
    // Stops the poll and shows the normal look; the watch waits for the pointer.
    void EndLook();
    // The pointer rests on the button again at (x, y): the hover look, followed
    // by the watch, the poll asleep until the next move.
    void LookBack(int x, int y);
    void OnKeyDown(ObjectBase* source, int key, int flags);
    void OnFocusGained(ObjectBase* source);
    void OnFocusLost(ObjectBase* source);
    void OnHoverTimer();

    void CreateComponents() override;
    void BindEvents() override;

    // The properties stream (fields in declaration order; the children, the
    // bitmaps and the mark's work objects carry nothing of their own).
    void Load(InputStream& in) override;
    void Save(OutputStream& out) const override;

protected:
    void CopyFrom(const CenWuAnNiu1& o);
    // Only a button equals itself (its children compare by identity).
    bool SameAs(const CenWuAnNiu1& o) const;

private:
    // Entry v of a colour list with the special values resolved; kind 0 face,
    // 1 text, 2 border.
    uint32_t ResolveColour(const int32_t* list, int v, int kind) const;
    // The hover image made from the normal one, when asked for and possible.
    void MakeHoverImage();
    // The normal image changed: a hover image made from it is stale.
    void NormalImageChanged();

    bool hoverFromNormal_ = false;
    // Follows the button while it shows a hover or pressed look, and waits for
    // the pointer once it has taken the look.
    HoverWatch hoverWatch_{[this] { EndLook(); }, [this](int x, int y) { LookBack(x, y); }};

public:
    // The owner record every binding of BindEvents carries. Declared last, so
    // it dies first: a handler still queued while the children go finds no owner.
    Liveness ownerRef;

private:
    // After the base's stream form. The hover timer is streamed but never
    // copied; the events and the owner reference are neither.
    static constexpr auto Fields() {
        return FieldList(Field<kFieldCopiedStreamed>(&ThisClass::reservedValue),
                         Field<kFieldCopiedStreamed>(&ThisClass::notFocusable),
                         Field<kFieldCopiedStreamed>(&ThisClass::canvas),
                         Field<kFieldStreamed>(&ThisClass::hoverTimer),
                         Field<kFieldCopiedStreamed>(&ThisClass::surface),
                         Field<kFieldCopiedStreamed>(&ThisClass::state),
                         Field<kFieldCopiedStreamed>(&ThisClass::toolTipText),
                         Field<kFieldCopiedStreamed>(&ThisClass::centreContent),
                         Field<kFieldCopiedStreamed>(&ThisClass::fontText),
                         Field<kFieldCopiedStreamed>(&ThisClass::multiLine),
                         Field<kFieldCopiedStreamed>(&ThisClass::antiAliasedMark),
                         Field<kFieldCopiedStreamed>(&ThisClass::toggleStyle),
                         Field<kFieldCopiedStreamed>(&ThisClass::markKind),
                         Field<kFieldCopiedStreamed>(&ThisClass::checked),
                         Field<kFieldCopiedStreamed>(&ThisClass::reservedValue2),
                         Field<kFieldCopiedStreamed>(&ThisClass::hoverBrightness),
                         Field<kFieldCopiedStreamed>(&ThisClass::autoRedraw),
                         Field<kFieldCopiedStreamed>(&ThisClass::markPrepared),
                         Field<kFieldCopiedStreamed>(&ThisClass::iconDrawWidth),
                         Field<kFieldCopiedStreamed>(&ThisClass::iconDrawHeight),
                         Field<kFieldCopiedStreamed>(&ThisClass::ready),
                         Field<kFieldCopiedStreamed>(&ThisClass::pressed),
                         Field<kFieldCopiedStreamed>(&ThisClass::hasFocus),
                         Field<kFieldCopiedStreamed>(&ThisClass::lastPressTime),
                         Field<kFieldCopiedStreamed>(&ThisClass::mouseX),
                         Field<kFieldCopiedStreamed>(&ThisClass::mouseY),
                         Field<kFieldCopiedStreamed>(&ThisClass::cursorX),
                         Field<kFieldCopiedStreamed>(&ThisClass::cursorY),
                         Field<kFieldCopiedStreamed>(&ThisClass::stretchIcon),
                         Field<kFieldCopiedStreamed>(&ThisClass::iconGap),
                         Field<kFieldCopiedStreamed>(&ThisClass::leftMargin),
                         Field<kFieldCopiedStreamed>(&ThisClass::centreLines),
                         Field<kFieldCopiedStreamed>(&ThisClass::transparentColour),
                         Field<kFieldCopiedStreamed>(&ThisClass::backColour),
                         Field<kFieldCopiedStreamed>(&ThisClass::iconHeight),
                         Field<kFieldCopiedStreamed>(&ThisClass::iconWidth),
                         Field<kFieldCopiedStreamed>(&ThisClass::iconColour),
                         Field<kFieldCopiedStreamed>(&ThisClass::lineHeight),
                         Field<kFieldCopiedStreamed>(&ThisClass::svgSources),
                         Field<kFieldCopiedStreamed>(&ThisClass::normalBitmap),
                         Field<kFieldCopiedStreamed>(&ThisClass::hoverBitmap),
                         Field<kFieldCopiedStreamed>(&ThisClass::pressedBitmap),
                         Field<kFieldCopiedStreamed>(&ThisClass::disabledBitmap),
                         Field<kFieldCopiedStreamed>(&ThisClass::textColours),
                         Field<kFieldCopiedStreamed>(&ThisClass::faceColours),
                         Field<kFieldCopiedStreamed>(&ThisClass::borderColours),
                         Field<kFieldCopied>(&ThisClass::hoverFromNormal_),
                         Field<kFieldUnused>(&ThisClass::hoverWatch_),
                         Field<kFieldUnused>(&ThisClass::MouseMoved),
                         Field<kFieldUnused>(&ThisClass::Click),
                         Field<kFieldUnused>(&ThisClass::DoubleClick),
                         Field<kFieldUnused>(&ThisClass::RightClick),
                         Field<kFieldUnused>(&ThisClass::CheckedChanging),
                         Field<kFieldUnused>(&ThisClass::KeyPressed),
                         Field<kFieldUnused>(&ThisClass::ownerRef));
    }
};
