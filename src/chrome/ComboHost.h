#pragma once
// TQelComboHost, the navigation bars of the main window: a self-drawn row of
// TQelComboButton buttons (the button bar with its menu buttons, and the breadcrumb bar
// with its split crumbs).
//
// The host owns a ButtonRowModel and its button windows in the same order; every change
// of the row goes through the host so that the two never disagree. Each control paints
// into its own 32-bit buffer and copies it to the screen in one block (also for
// WM_PRINTCLIENT); how is in ComboPaint. Which way the buttons paint (glass or plain)
// follows the composition state read when the host is created; whether they paint
// translucently is asked at each paint ("glass is on").
//
// Menus show through TrackPopupMenu, owned by the host's menu owner (the top-level window
// by default), which receives WM_INITMENUPOPUP and the WM_COMMAND of the chosen item.
// The edits laid over a bar (TQelAeroEdit) get their colours from the host.
// GUI thread only.
#include <windows.h>
#include <commctrl.h>
#include <uxtheme.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "chrome/ButtonRowModel.h"
#include "chrome/ComboButton.h"
#include "chrome/DeferredChild.h"
#include "chrome/PaintBuffer.h"
#include "win/Handles.h"
#include "win/ThemeApi.h"
#include "win/Window.h"

namespace qel {

// The plain fill every buffer starts from: RGB(5, 0, 0) with alpha 0 lets glass through.
inline constexpr COLORREF kBufferClearColor = RGB(5, 0, 0);

class TQelComboHost final : public Window {
 public:
  static constexpr wchar_t kClassName[] = L"TQelComboHost";
  static constexpr int kDefaultWidth = 200;
  static constexpr int kDefaultHeight = 25;
  static constexpr UINT kMenuHoverMs = 100;
  static constexpr unsigned long long kHoverRetryMs = 500;

  using GlassQuery = std::function<bool()>;
  using MouseDownHandler = std::function<void(TQelComboHost&, const ComboMouseDown&)>;
  using ButtonHandler = TQelComboButton::Handler;

  TQelComboHost();
  ~TQelComboHost() override;

  // An empty rectangle gives the default size at its top-left corner.
  bool Create(HWND parent, const RECT& rect);
  // As Create, but the window waits for MakeWindow: meanwhile the host keeps its place in
  // `parent`, which draws it there (PaintInParent), the same pixels the window paints
  // later. Buttons, fonts and places can be set before the window comes.
  void CreateLater(HWND parent, const RECT& rect);
  // Makes the window of a host created later, where the host stands now; true when the
  // host has its window.
  bool MakeWindow();
  // Has its window, or waits for it.
  bool Exists() const { return deferred_.Exists(); }
  // In the parent's coordinates, with or without the window.
  RECT Bounds() const { return deferred_.Bounds(); }
  void SetBounds(const RECT& bounds);
  // For the parent's paint: draws the host in its place while its window has not come.
  void PaintInParent(HDC parentDc);

  // ---- The row ----
  // A new button at the front of the row (the button added last stands leftmost), then
  // LayoutButtons and FitButtons (inside BeginUpdate the fitting and the moving of the
  // windows wait for EndUpdate). None when its window cannot be made.
  TQelComboButton* AddButton(const std::wstring& caption, const std::wstring& hint = {}, HMENU menu = nullptr,
                             int imageIndex = -1, bool dropDownArrow = false, ButtonHandler onClick = {});
  // The same at `index` (clamped to the row): AddButton is InsertButton at 0.
  TQelComboButton* InsertButton(int index, const std::wstring& caption, const std::wstring& hint = {},
                                HMENU menu = nullptr, int imageIndex = -1, bool dropDownArrow = false,
                                ButtonHandler onClick = {});
  // Empties the row. Inside BeginUpdate the windows of idle buttons are kept until
  // EndUpdate for the buttons added meanwhile, which take them over as new buttons:
  // making and destroying windows was most of the time a breadcrumb took at each
  // navigation.
  void ClearButtons() { RemoveButtonsFrom(0); }
  // As ClearButtons for the buttons from `index` to the end; those before stay as they
  // are (a breadcrumb keeps the crumbs of the levels a navigation keeps).
  void RemoveButtonsFrom(int index);
  void LayoutButtons();
  void PackButtons();
  void FitButtons();
  void AutoWidth();
  void HideAllButtons();
  // Shows or hides one button; the caller lays the row out (PackButtons or LayoutButtons).
  void SetButtonVisible(int index, bool visible);
  void SetButtonVisible(TQelComboButton* button, bool visible);

  // None when the index is out of range.
  TQelComboButton* ButtonAt(int index) const;
  int ButtonCount() const { return static_cast<int>(buttons_.size()); }
  int IndexOf(const TQelComboButton* button) const;
  // Host coordinates, also for a hidden button (where it stood last); empty out of range.
  RECT ButtonRect(int index) const;
  TQelComboButton* NextButton(const TQelComboButton* button) const;
  bool HasHiddenButtons() const { return row_.HasHiddenButtons(); }
  const ButtonRowModel& Row() const { return row_; }

  // Nestable; no painting while above 0; the row is laid out and fitted when the count
  // returns to 0; then the bar and the buttons that were added, resized, shown or asked
  // to paint meanwhile are repainted, when anything changed: the others keep their pixels.
  void BeginUpdate();
  void EndUpdate();
  int UpdateRef() const { return updateRef_; }

  // ---- Look ----
  bool AccelChars() const { return accelChars_; }
  void SetAccelChars(bool accelChars);
  bool AutoHide() const { return row_.AutoHide(); }
  void SetAutoHide(bool autoHide);
  HIMAGELIST Images() const { return images_; }
  // Not owned. Buttons with an image index grow by the icon's room.
  void SetImages(HIMAGELIST images);
  // The DPI the bar draws at: its buttons' heights, rooms and margins are 96-DPI sizes
  // scaled to it. Measures and lays out the row again (the owner sets the font and the
  // images of that DPI as well).
  DpiScale Scale() const { return row_.Scale(); }
  void SetScale(DpiScale scale);
  // Where the buttons stand in the bar: 1 and 23 pixels at 96 DPI.
  int ButtonTop() const { return Scale().Size(TQelComboButton::kTop); }
  int ButtonHeight() const { return Scale().Size(TQelComboButton::kHeight); }
  // Not owned; the stock GUI font when none is set. Also WM_SETFONT.
  void SetFont(HFONT font);
  HFONT Font() const;
  // The colour of the captions drawn on glass (the window's activation sets it).
  void SetFontColor(COLORREF color);
  COLORREF FontColor() const { return fontColor_; }

  bool MouseIn() const { return mouseIn_; }
  void SetMouseIn(bool mouseIn);
  bool EditMode() const { return editMode_; }
  void SetEditMode(bool editMode);

  // The composition state the buttons paint by; read from the system at creation
  // (glass::CompositionEnabled).
  bool Composition() const { return composition_; }
  void SetComposition(bool composition);
  // Asked at each paint; by default "composition is on now" (the window's glass wish is
  // the owner's to add).
  void SetGlassQuery(GlassQuery query);
  bool GlassOn() const;
  // The colour a button at rest fills its face with.
  uint32_t ButtonBackgroundArgb() const;

  // The window that owns the menus and gets their commands; the top-level window when 0.
  void SetMenuOwner(HWND owner) { menuOwner_ = owner; }
  HWND MenuOwner() const;

  void SetOnMouseDown(MouseDownHandler handler) { onMouseDown_ = std::move(handler); }
  void SetOnClick(std::function<void(TQelComboHost&)> handler) { onClick_ = std::move(handler); }

  // ---- Keyboard (the window routes Alt to its bars) ----
  // Alt pressed: every button shows its accelerator underline.
  void ShowUnderlines();
  // Sends CB_UNDERLINES with 0 and no sender to every button.
  void HideUnderlines();
  // Alt plus `ch`: the enabled, shown button whose caption marks `ch` (case-insensitive)
  // and whose menu is not open opens its menu. False when no button takes the key or
  // the host does not process "&" marks.
  bool HandleAccelChar(wchar_t ch);
  // For the window's message loop: WM_SYSKEYDOWN of Alt shows the underlines (the
  // message goes on); WM_SYSCHAR opens a menu. True when the message was used up.
  bool PreTranslateMessage(const MSG& msg);

  // Renders the host into its buffer and copies it to `target` (what WM_PRINTCLIENT does).
  void PaintTo(HDC target);

  // ---- Windows made later ----
  // Buttons added from now on get no window until MakeButtonWindows: the host draws them
  // in their places meanwhile, the same pixels their windows will. A window shown with
  // its bars then appears without waiting for a window per button; its input waits for
  // its message loop anyway.
  void DeferButtonWindows() { deferWindows_ = true; }
  // Makes and shows the windows of the buttons that have none, and from then on makes
  // each button's window with it.
  void MakeButtonWindows();

 protected:
  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  friend class TQelComboButton;
  friend class ComboButtonAccessibility;
  friend class ComboHostAccessibility;
  void SyncButtonWindows();
  // A button's paint skipped inside an update: EndUpdate repaints it.
  void NoteSkippedPaint(TQelComboButton& button);
  void RemeasureButtons();
  bool IsButtonShown(const TQelComboButton* button) const;
  void OnButtonSized(TQelComboButton& button, int width);
  // Clears show underlines on every button; `sender` has already cleared its own.
  void ClearUnderlines(TQelComboButton* sender);
  int MeasureText(std::u16string_view text) const;
  // The theme every button paints its faces with, opened at its first use; null without
  // themes.
  HTHEME ButtonTheme();
  void ForgetButtonTheme();
  // The one way the host paints, into `target` with its top-left corner at (x, y): the
  // bar and the shown buttons that have no window yet, drawn where their windows will
  // stand. WM_PAINT, WM_PRINTCLIENT and the parent's paint while the window waits.
  void PaintAt(HDC target, int x, int y);
  void OnPaint();
  void OnMenuHoverTimer();
  void OnMouseMove();
  void RepaintAll();
  void DisposeRetired();
  // The pointer rests on a bar or one of its buttons (of any bar of this process).
  static bool PointerOverComboWindow();
  bool ForwardToButton(UINT msg, WPARAM wp, POINT point);
  void RepaintButtonArea(const TQelComboButton& button);
  bool MakeWindowAt(HWND parent, const RECT& rect);
  // The top-level window the host is on, with or without its own window.
  HWND RootWindow() const;
  // (0, 0, width, height), with or without the window.
  RECT ClientArea() const { return deferred_.ClientArea(); }

  // The composition state and the glass query go through the loader.
  ThemeLibraries::User themeUser_;
  // Before the buttons: their objects name the bar's as their parent.
  std::unique_ptr<ComboHostAccessibility> accessibility_;
  ButtonRowModel row_;
  std::vector<std::unique_ptr<TQelComboButton>> buttons_;
  // Buttons taken out of the row while their menu was showing; destroyed once it closed.
  std::vector<std::unique_ptr<TQelComboButton>> retired_;
  // Idle buttons taken out of the row inside an update, for AddButton to reuse.
  std::vector<std::unique_ptr<TQelComboButton>> spares_;

  int updateRef_ = 0;
  bool deferWindows_ = false;
  // A host created later: its parent and place until its window comes.
  DeferredChild deferred_{*this};
  bool accelChars_ = false;
  HIMAGELIST images_ = nullptr;
  HFONT font_ = nullptr;
  COLORREF fontColor_ = 0;
  bool mouseIn_ = false;
  bool editMode_ = false;
  bool composition_ = false;
  GlassQuery glassQuery_;
  HWND menuOwner_ = nullptr;
  MouseDownHandler onMouseDown_;
  std::function<void(TQelComboHost&)> onClick_;
  bool clickArmed_ = false;
  bool trackingLeave_ = false;
  // Counts shown menus; the hover press is sent once per menu.
  unsigned menuSession_ = 0;
  unsigned hoverSentSession_ = 0;
  unsigned hoverArmedSession_ = 0;
  POINT menuOpenCursor_{};
  unsigned long long hoverSentAt_ = 0;
  PaintBuffer buffer_;
  // One theme for all the buttons: opened once, not for each of the crumbs every
  // navigation makes.
  unique_htheme buttonTheme_;
  bool buttonThemeOpened_ = false;
  // The bar itself is repainted when its update ends: its row changed or a paint was
  // skipped meanwhile.
  bool paintPending_ = false;
};

}  // namespace qel
