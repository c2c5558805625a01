#pragma once
// CenWuGunDongTiao1: the custom-drawn scroll bar that the combo box's list, the
// colour picker and the grid embed. A track with a square box at each end and a
// rounded thumb; a 1-based position between 1 and Maximum.
//
// Owners write Orientation, Maximum, Position, ItemCount, SmallStep and
// PixelsPerPosition directly, then call Paint(0, 0, 0) or SetPosition, and follow
// PositionChanged. Every paint request goes through a de-duplicating queue that
// first lets pending messages run. Left press: a box steps by SmallStep once, the
// track jumps, the thumb starts a drag that a 30 ms hold timer follows until the
// left button is up. Right press on a box jumps to the start or the end; the
// wheel moves one position per notch (away from the user: toward the start).
//
// A bar whose track has no room for its thumb (too short for its boxes, or
// Maximum below 2) keeps its position on track clicks and drags.

#include "platform/core/EventConnection.h"
#include "platform/core/FieldTable.h"
#include "platform/core/Mutex.h"
#include "platform/ui/ComponentHost.h"
#include "platform/ui/PainterControl.h"
#include "platform/ui/TimerControl.h"

#include <cstdint>
#include <vector>

class CenWuGunDongTiao1 : public ComponentHost {
    CENWU_DECLARE_CLASS(CenWuGunDongTiao1, ComponentHost)
public:
    CenWuGunDongTiao1();
    ~CenWuGunDongTiao1() override;

    enum Part : int { PartNone = 0, PartStartBox = 1, PartEndBox = 2, PartThumb = 3 };

    // Queues a paint of highlight part h with the pressed look k (now = 0), or
    // paints at once (now = 1, the queue's own use). Clamps Position to
    // 1..Maximum and raises PositionChanged when it differs from the last report.
    void Paint(int highlight, int pressed, int now);
    // Position = position under ComponentLock, then Paint(0, 0, 0) (which clamps).
    void SetPosition(int position);
    // Length and Thickness from the drawing surface (across/along the axis).
    void UpdateTrackMetrics();
    // Raises LeftButtonDown; the handler's result, 0 when unbound.
    int RaiseLeftButtonDown(int x, int y, int flags);

    // Handlers bound by BindEvents (public so owners and tests can drive them).
    int ForwardLeftButtonDown(ObjectBase* source, int x, int y, int flags);
    int ForwardHoldTimerTick(ObjectBase* source);
    int OnHoldTimerTick();
    int OnResize(int clientWidth, int clientHeight);
    int OnTrackClick(int x, int y);
    int OnRightButtonUp();
    int OnWheel(int steps);
    int RaisePositionChanged(int x, int y, int flags);

    // Copies another bar's state (base component, children's properties and
    // fields); shares its ComponentLock and PaintLock; keeps this bar's events.
    void CopyFields(const CenWuGunDongTiao1& o);

    int DesignWidth() const override;
    int DesignHeight() const override;
    void CreateComponents() override;
    void BindEvents() override;

    // The fields after the base state, in declaration order (events, locks and
    // the children's windows are not streamed). Load reads nothing from a
    // failed stream; a short read sets -3 and keeps the fields read so far.
    void Load(InputStream& in) override;
    void Save(OutputStream& out) const override;

    int32_t SmallStep = 1;
    PainterControl DrawingSurface;  // hidden; every paint draws here
    int32_t Orientation = 0;        // 0 horizontal, 1 vertical
    int32_t Maximum = 100;
    int32_t Position = 1;
    int32_t ReportedPosition = 0;
    int32_t DragPosition = 0;
    TimerControl HoldTimer;
    PainterControl DisplaySurface;  // visible; shows the image, takes the mouse
    double Step = 0;                // track pixels per position
    int32_t Held = 0;
    int32_t PressCoordinate = 0;  // screen x (horizontal) or y (vertical) at the press
    int32_t PressPosition = 0;
    int32_t ThumbLength = 0;
    int32_t ThumbStart = 0;
    int32_t Highlight = 0;
    int32_t Thickness = 0;
    int32_t Length = 0;
    int32_t LastCursorCoordinate = 0;
    // Arg1: the new position.
    EventConnection PositionChanged;
    int32_t Dragging = 0;
    Mutex ComponentLock;
    int32_t PixelsPerPosition = 5;
    int32_t ItemCount = 0;
    struct PaintRequest {
        int32_t highlight;
        int32_t pressed;
        bool operator==(const PaintRequest&) const = default;
    };
    std::vector<PaintRequest> PaintQueue;
    int32_t QueueBusy = 0;
    Mutex PaintLock;
    int32_t PaintingEnabled = 1;
    // The bar's own press and release events (Arg1 x, Arg2 y, Arg3 key flags),
    // raised from its surfaces; they stand in for the window's own.
    EventConnection LeftButtonDown;
    EventConnection LeftButtonUp;
    EventConnection DragEnded;

protected:
    void CopyFrom(const CenWuGunDongTiao1& o) { CopyFields(o); }
    // Identity: a scroll bar equals only itself.
    bool SameAs(const CenWuGunDongTiao1& o) const { return this == &o; }

private:
    void PaintNow(int highlight, int pressed);
    void HandleLeftPress(int x, int y, int flags);
    void StartHold();
    // The cursor's screen coordinate along the axis.
    int CursorCoordinate() const;
    int Along(int x, int y) const { return Orientation == 1 ? y : x; }
    // Draws a rectangle given along (a) and across (c) the axis.
    void DrawAxisRect(int a0, int c0, int a1, int c1);

    // The queue's count, then each request's two values; a short read keeps
    // the queue as it was.
    struct PaintQueueForm {
        static void Save(OutputStream& out, const std::vector<PaintRequest>& queue);
        static void Load(InputStream& in, std::vector<PaintRequest>& queue);
    };
    // The surfaces, the timer and the locks are copied, never streamed; the
    // busy flag is written but a loaded or copied bar is not draining.
    static constexpr auto Fields() {
        return FieldList(Field<kFieldCopiedStreamed>(&ThisClass::SmallStep),
                         Field<kFieldCopied>(&ThisClass::DrawingSurface),
                         Field<kFieldCopiedStreamed>(&ThisClass::Orientation),
                         Field<kFieldCopiedStreamed>(&ThisClass::Maximum),
                         Field<kFieldCopiedStreamed>(&ThisClass::Position),
                         Field<kFieldCopiedStreamed>(&ThisClass::ReportedPosition),
                         Field<kFieldCopiedStreamed>(&ThisClass::DragPosition),
                         Field<kFieldCopied>(&ThisClass::HoldTimer),
                         Field<kFieldCopied>(&ThisClass::DisplaySurface),
                         Field<kFieldCopiedStreamed>(&ThisClass::Step),
                         Field<kFieldCopiedStreamed>(&ThisClass::Held),
                         Field<kFieldCopiedStreamed>(&ThisClass::PressCoordinate),
                         Field<kFieldCopiedStreamed>(&ThisClass::PressPosition),
                         Field<kFieldCopiedStreamed>(&ThisClass::ThumbLength),
                         Field<kFieldCopiedStreamed>(&ThisClass::ThumbStart),
                         Field<kFieldCopiedStreamed>(&ThisClass::Highlight),
                         Field<kFieldCopiedStreamed>(&ThisClass::Thickness),
                         Field<kFieldCopiedStreamed>(&ThisClass::Length),
                         Field<kFieldCopiedStreamed>(&ThisClass::LastCursorCoordinate),
                         Field<kFieldUnused>(&ThisClass::PositionChanged),
                         Field<kFieldCopiedStreamed>(&ThisClass::Dragging),
                         Field<kFieldCopied>(&ThisClass::ComponentLock),
                         Field<kFieldCopiedStreamed>(&ThisClass::PixelsPerPosition),
                         Field<kFieldCopiedStreamed>(&ThisClass::ItemCount),
                         FieldWithForm<PaintQueueForm, kFieldCopiedStreamed>(&ThisClass::PaintQueue),
                         Field<kFieldSavedOnly>(&ThisClass::QueueBusy),
                         Field<kFieldCopied>(&ThisClass::PaintLock),
                         Field<kFieldCopiedStreamed>(&ThisClass::PaintingEnabled),
                         Field<kFieldUnused>(&ThisClass::LeftButtonDown),
                         Field<kFieldUnused>(&ThisClass::LeftButtonUp),
                         Field<kFieldUnused>(&ThisClass::DragEnded));
    }
};
