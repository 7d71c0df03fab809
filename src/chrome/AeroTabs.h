#pragma once
// The tab strip control: TQelAeroTabHost shows the tabs of a TabStripModel as a row of
// TQelAeroTab child windows, each with an optional icon, its caption (also its window text,
// so other programs and screen readers read the tabs) and an optional TQelCloseBtn. It
// knows nothing of folders: the main window sets captions, icons and the filtered mark and
// listens to the events below, which decide nothing themselves (a close button asks, the
// main window closes).
//
// Painting: each control paints into its own 32-bit buffer and copies it in one block.
// With composition (fixed when the strip is created) the glass way: translucent bodies
// while glass is on (composition active now and the Glass setting enabled), opaque white
// otherwise; without composition the plain way in system colours.
//
// Events may destroy the tab that raised them (closing a tab from its close button or
// its double-click): the control touches nothing of the tab after raising one.
// GUI thread only.
#include <windows.h>
#include <commctrl.h>
#include <uxtheme.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "chrome/DeferredChild.h"
#include "chrome/DpiScale.h"
#include "chrome/PaintBuffer.h"
#include "chrome/TabStripModel.h"
#include "win/Scoped.h"
#include "win/ThemeApi.h"
#include "win/Window.h"

namespace qel {

class TQelAeroTabHost;
class TQelAeroTab;
class TabAccessibility;
class TabStripAccessibility;

// Private messages from the strip to its tabs; wParam holds the new value.
constexpr UINT TM_SHOWICONS = 0x0413;
constexpr UINT TM_SHOWCLOSEBUTTONS = 0x0414;

enum class TabMouseButton { kLeft, kMiddle, kRight };
enum class CloseRequestSource { kCloseButton, kMiddleButton };
// Paint states, also the theme states of a tab item.
enum class TabPaintState { kNormal = 1, kHot = 2, kSelected = 3 };
enum class Composition { kAskSystem, kOn, kOff };

// A 10 by 10 button at the tab's top right (at 96 DPI, scaled with the strip); its pictures are images 0 (rest on a tab that is
// not selected), 1 (rest on the selected tab), 2 (hot) and 3 (pressed).
class TQelCloseBtn final : public Window {
 public:
  static constexpr int kSize = 10;

  explicit TQelCloseBtn(TQelAeroTab& tab) : tab_(tab) {}
  bool Create(HWND tabWindow);
  int ImageIndex() const { return imageIndex_; }
  // Back to rest (0 or 1 by the tab's selection) unless hot or pressed.
  void UpdateRestImage();
  void PaintTo(HDC target, int x = 0, int y = 0);

 protected:
  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  bool Usable() const;
  void SetImage(int index);
  void OnMouseMove();
  void OnMouseLeave();
  void OnLeftDown();
  void OnLeftUp(POINT pt);
  void Paint();

  TQelAeroTab& tab_;
  PaintBuffer buffer_;
  int imageIndex_ = 0;
  bool hot_ = false;
  bool pressed_ = false;
  bool tracking_ = false;
};

class TQelAeroTab final : public Window {
 public:
  TQelAeroTab(TQelAeroTabHost& strip, int id);
  ~TQelAeroTab() override;

  // The strip that owns the tab.
  TQelAeroTabHost& Strip() const { return strip_; }
  // The model's id: 0, 1, 2... in the order the strip added tabs, never reused.
  int Id() const { return id_; }
  int Index() const;  // -1 once the strip no longer knows the tab
  std::u16string Caption() const;
  std::u16string OriginalCaption() const;
  void SetCaption(std::u16string_view caption);
  int ImageIndex() const;
  void SetImageIndex(int imageIndex);
  bool Filtered() const;
  void SetFiltered(bool filtered);
  bool Locked() const;
  void SetLocked(bool locked);
  // The tab's folder cannot be reached: its caption is drawn in the disabled text colour.
  bool Unavailable() const;
  void SetUnavailable(bool unavailable);
  bool Renamed() const;
  void SetRenamed(bool renamed);
  bool Selected() const;
  // True selects this tab (deselecting the others) and raises OnChange, also when it was
  // selected already; false only repaints.
  void SetSelected(bool selected);
  // The owner's object for this tab (the main window's explorer host); never touched here.
  void* ExplorerHost() const;
  void SetExplorerHost(void* host);

  bool Hot() const { return hot_; }
  TabPaintState PaintState() const;
  TQelCloseBtn& CloseButton() { return closeBtn_; }
  bool ShowsIcon() const { return showIcon_; }
  bool ShowsCloseButton() const { return showCloseButton_; }

  bool Create(HWND stripWindow, int height);
  // Renders the tab (and its close button) into `target` at (x, y).
  void PaintTo(HDC target, int x, int y);
  // The close button calls this after the pointer left it.
  void PointerLeftChild();

 protected:
  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  friend class TQelAeroTabHost;
  const TabStripTab* Data() const;
  void Paint();
  void PaintGlass(const TabStripTab& data, int index);
  void PaintPlain(const TabStripTab& data, int index);
  void PlaceCloseButton(bool selected);
  void SetHot(bool hot);
  void OnMouseMove();
  void OnMouseLeave();
  void OnButtonDown(TabMouseButton button, LPARAM lp, bool doubleClick);
  void OnLeftUp(LPARAM lp);
  void OnShowFlag(UINT msg, bool value);
  // The strip's keys while the tab has the keyboard (AeroTabsKeyboard.cpp).
  void OnKey(WPARAM key);
  void DrawFocus();

  friend class TabAccessibility;
  friend class TabStripAccessibility;
  TQelAeroTabHost& strip_;
  const int id_;
  std::unique_ptr<TabAccessibility> accessibility_;
  // False once the tab is gone: an event handler may free the tab that raised the event.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  std::u16string windowText_;
  TQelCloseBtn closeBtn_{*this};
  PaintBuffer buffer_;
  bool hot_ = false;
  bool tracking_ = false;
  bool leftDown_ = false;
  bool showIcon_ = true;
  bool showCloseButton_ = true;
};

class TQelAeroTabHost final : public Window {
 public:
  static constexpr int kDefaultWidth = 200;
  static constexpr int kDefaultHeight = 25;

  TQelAeroTabHost();
  ~TQelAeroTabHost() override;

  // Creates the strip as a child of `parent`. The composition flag is read here, once,
  // unless the caller fixes it (tests render the glass way where there is no composition).
  bool Create(HWND parent, const RECT& rect, Composition composition = Composition::kAskSystem);
  // As Create, but the window waits for MakeWindow: meanwhile the strip keeps its place in
  // `parent`, which draws it there (PaintInParent), the same pixels the window paints
  // then. Tabs are added once the window exists.
  void CreateLater(HWND parent, const RECT& rect, Composition composition = Composition::kAskSystem);
  // Makes the window where the strip stands last; true when it exists.
  bool MakeWindow();
  bool Exists() const { return deferred_.Exists(); }
  // In the parent's client coordinates, with or without the window.
  RECT Bounds() const { return deferred_.Bounds(); }
  void SetBounds(const RECT& bounds);
  // Draws the strip into its parent's paint while it has no window; nothing once it has.
  void PaintInParent(HDC parentDc);

  // --- Tabs ---
  // Appends a tab, fits the captions, selects it and raises OnChange (before returning,
  // so the new tab has no explorer host yet unless one is given here).
  TQelAeroTab* AddTab(std::u16string_view caption, int imageIndex = -1, void* explorerHost = nullptr);
  void DeleteTab(int index);  // the selection rule is the model's; an index without a tab is ignored
  void ClearTabs();           // no tab is selected afterwards and OnChange does not fire
  void MoveSelectedTab(int targetIndex);
  int TabCount() const { return model_.TabCount(); }
  TQelAeroTab* TabAt(int index) const;
  int IndexOfTab(const TQelAeroTab* tab) const;
  TQelAeroTab* TabOfExplorerHost(const void* host) const;
  RECT TabRect(int index) const;  // strip coordinates; empty without a tab
  TQelAeroTab* SelectedTab() const { return TabAt(model_.SelectedIndex()); }
  int SelectedIndex() const { return model_.SelectedIndex(); }
  void SetSelectedIndex(int index) { model_.SelectTab(index); }
  const TabStripModel& Model() const { return model_; }

  // --- Layout ---
  void FitCaptions() { model_.FitCaptions(); }
  bool LayoutSuspended() const { return model_.LayoutSuspended(); }
  // While suspended the tabs' windows are not placed either (placing them all at each
  // change made opening N tabs cost N squared); they are placed once it ends.
  void SetLayoutSuspended(bool suspended);
  // Nestable; while above 0 neither the strip nor its tabs paint, and the outermost
  // EndUpdate repaints at once.
  void BeginUpdate();
  void EndUpdate();
  int UpdateRef() const { return model_.UpdateRef(); }

  // --- Look ---
  bool ShowIcons() const { return model_.ShowIcons(); }
  void SetShowIcons(bool show);
  bool ShowCloseButtons() const { return model_.ShowCloseButtons(); }
  void SetShowCloseButtons(bool show);
  // The DPI the strip draws at: the tabs' rooms, the icons' places and the close buttons
  // scale with it (the owner sets the font and images of that DPI as well).
  DpiScale Scale() const { return model_.Scale(); }
  void SetScale(DpiScale scale);
  // Small folder icons (the system image list); none shows no icons.
  void SetImages(HIMAGELIST images);
  HIMAGELIST Images() const { return images_; }
  // Four 16 by 16 pictures of which the top-left 9 by 9 show; none draws built-in ones.
  void SetCloseButtonImages(HIMAGELIST images);
  HIMAGELIST CloseButtonImages() const { return closeButtonImages_; }
  // The colour of captions drawn on glass: the window-text colour while the window is
  // active, RGB(67, 78, 84) while it is not.
  void SetFontColor(COLORREF color);
  COLORREF FontColor() const { return fontColor_; }
  // Until a font is set the strip takes its parent's (WM_GETFONT) whenever it is resized.
  // The caller keeps the font alive as long as the strip.
  void SetFont(HFONT font);
  HFONT Font() const { return font_; }
  // The user's Glass setting (glass is enabled).
  void SetGlassEnabled(bool enabled);
  bool GlassEnabled() const { return glassEnabled_; }
  // Whether composition is on now; by default the window manager is asked at each paint.
  void SetCompositionActiveQuery(std::function<bool()> query);
  bool CompositionFlag() const { return composition_; }
  bool GlassOn() const;

  // --- What the painting routines share ---
  // RGB(160, 175, 195) with the Windows 7 look, else the button-shadow colour.
  COLORREF BorderColor() const;
  // A tab's body on the glass way, straight ARGB: translucent by state while glass is on,
  // opaque white otherwise.
  uint32_t GlassBodyColor(bool filtered, TabPaintState state) const;
  COLORREF PlainBodyColor(bool filtered, bool selected) const;
  // A caption's colour: `normal` (the glass or the plain way's own), or the disabled text
  // colour for a tab whose folder cannot be reached.
  static COLORREF CaptionColor(bool unavailable, COLORREF normal);
  HTHEME TabTheme() const { return theme_.get(); }

  // Renders the strip with its tabs and close buttons into `target`, as the screen would
  // show them (also WM_PRINTCLIENT with PRF_CHILDREN).
  void PaintAllTo(HDC target);

  // --- Events ---
  // The selected tab changed, by the owner's call or by the user's press.
  std::function<void(TQelAeroTab& tab)> OnChange;
  // The left button was pressed on a tab. With a handler the strip leaves the selection
  // to its owner, which shows its choice through the strip's calls (SetSelectedIndex);
  // without one the press selects the tab.
  std::function<void(TQelAeroTab& tab)> OnSelectRequest;
  // The close button was clicked or the middle button pressed on a tab; closing is the
  // owner's decision. Never raised while fewer than two tabs exist for the close button.
  std::function<void(TQelAeroTab& tab, CloseRequestSource source)> OnCloseRequest;
  // Any button pressed on a tab, before the left button selects it (drags start here).
  std::function<void(TQelAeroTab& tab, TabMouseButton button, POINT tabPoint)> OnTabMouseDown;
  // Pointer moves over a tab (dragging watches these); keys as in WM_MOUSEMOVE.
  std::function<void(TQelAeroTab& tab, WPARAM keys, POINT tabPoint)> OnTabMouseMove;
  // The left button went up after a press on the tab (the point in the tab's coordinates,
  // wherever the pointer is now), or the tab lost the mouse meanwhile (`lost`).
  std::function<void(TQelAeroTab& tab, POINT tabPoint, bool lost)> OnTabLeftUp;
  // Left button pressed and released over the same tab.
  std::function<void(TQelAeroTab& tab)> OnTabClick;
  std::function<void(TQelAeroTab& tab)> OnTabDblClick;
  // Right button pressed on a tab (it does not select); the point is on the screen.
  std::function<void(TQelAeroTab& tab, POINT screenPoint)> OnContextPopup;
  // The strip's own area right of the tabs.
  std::function<void(POINT stripPoint)> OnBackgroundMouseDown;
  std::function<void()> OnBackgroundDblClick;

 protected:
  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  friend class TQelAeroTab;
  friend class TabAccessibility;
  friend class TabStripAccessibility;

  TQelAeroTab* TabById(int id) const;
  void OnModelChanged(const TabStripChange& change);
  void SyncTabs();
  void RaiseChange();
  void OnSize(int width, int height);
  // OnSize's work without its repaint.
  void FitTo(int width, int height);
  void TakeParentFont();
  HWND ParentWindow() const;
  void Paint();
  int TextWidth(std::u16string_view text) const;

  // Holds the theme library for the strip's theme and its tabs' painting.
  ThemeLibraries::User themeUser_;
  // Before the tabs: their objects name the strip's as their parent.
  std::unique_ptr<TabStripAccessibility> accessibility_;
  TabStripModel model_;
  std::vector<std::unique_ptr<TQelAeroTab>> tabs_;  // in model order
  PaintBuffer buffer_;
  HIMAGELIST images_ = nullptr;
  HIMAGELIST closeButtonImages_ = nullptr;
  HFONT font_ = nullptr;
  COLORREF fontColor_ = 0;
  bool composition_ = false;
  bool glassEnabled_ = false;
  bool win7Look_ = false;
  bool parentFont_ = true;
  // Set from the start of the outermost update to its end (kUpdateEnded).
  std::optional<ScopedRedraw> redrawSuspension_;
  // Changes came while the layout was suspended: the tabs' windows wait to be placed.
  bool syncPending_ = false;
  std::function<bool()> compositionActive_;
  unique_htheme theme_;
  // The strip's place in its parent while its window waits (CreateLater until MakeWindow).
  DeferredChild deferred_{*this};
};

}  // namespace qel
