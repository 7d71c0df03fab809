// The tab strip as a screen reader reads it: its page tabs through oleacc, the events it
// raises, the actions a reader asks for and the keys that move over the tabs.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "../../support/Accessibility.h"
#include "../../support/Wait.h"
#include "chrome/AeroTabs.h"
#include "win/Text.h"

namespace qel {
namespace {

using test::AccessibleElement;
using test::AccessibleEventLog;
using test::ChildrenOf;
using test::ClientObjectOf;
using test::NamesOf;
using test::WaitUntil;

using Names = std::vector<std::wstring>;

// The pixels a window renders through WM_PRINTCLIENT.
std::vector<uint32_t> Rendered(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  BITMAPINFO info{};
  // The negative height makes the bitmap top-down, and at 32 bits a pixel the rows carry no
  // padding, so the buffer is exactly width times height values.
  info.bmiHeader = {sizeof(info.bmiHeader), client.right, -client.bottom, 1, 32, BI_RGB};
  HDC dc = CreateCompatibleDC(nullptr);
  uint32_t* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits), nullptr, 0);
  HGDIOBJ old = SelectObject(dc, bitmap);
  SendMessageW(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
  // GDI may batch its drawing; the flush makes sure it has reached the bitmap before the pixels
  // are read straight from memory.
  GdiFlush();
  // Copied while the bitmap is alive, because the memory behind bits belongs to it and goes with
  // DeleteObject.
  std::vector<uint32_t> pixels(bits, bits + client.right * client.bottom);
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return pixels;
}

// Gives each test its own visible frame with an empty 600 by 24 strip inside it, drawn without
// composition. Tests add the tabs they need and read them back through the strip's window.
class TabStripAccessibleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSW wc{};
    wc.lpfnWndProc = &DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"QelTabStripReaderFrame";
    // The result is ignored on purpose: from the second test in a process on, the class already
    // exists and registering fails, yet the window can still be created from it.
    RegisterClassW(&wc);
    frame_ = CreateWindowExW(0, wc.lpszClassName, L"Strip reader", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 40, 40,
                             700, 60, nullptr, nullptr, wc.hInstance, nullptr);
    // A fatal failure here skips the test body but still runs TearDown, which is why TearDown
    // checks the frame and the font before freeing them.
    ASSERT_TRUE(frame_);
    font_ = CreateFontW(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Tahoma");
    strip_ = std::make_unique<TQelAeroTabHost>();
    ASSERT_TRUE(strip_->Create(frame_, RECT{0, 0, 600, 24}, Composition::kOff));
    strip_->SetFont(font_);
  }

  void TearDown() override {
    // The strip goes first, while the frame it was created in and the font it was given still
    // exist.
    strip_.reset();
    if (frame_) DestroyWindow(frame_);
    if (font_) DeleteObject(font_);
  }

  // Alpha, Bravo (selected), Charlie.
  void AddThreeTabs() {
    strip_->AddTab(u"Alpha");
    strip_->AddTab(u"Bravo");
    strip_->AddTab(u"Charlie");
    strip_->SetSelectedIndex(1);
  }

  // Asks the window anew on each call, so a test that has changed the tabs calls this again
  // instead of relying on an earlier list.
  std::vector<AccessibleElement> Tabs() const { return ChildrenOf(ClientObjectOf(strip_->hwnd())); }

  HWND frame_ = nullptr;
  HFONT font_ = nullptr;
  std::unique_ptr<TQelAeroTabHost> strip_;
};

TEST_F(TabStripAccessibleTest, TabsArePageTabsInOrderWithTheirCloseButtons) {
  AddThreeTabs();
  AccessibleElement strip = test::Describe(ClientObjectOf(strip_->hwnd()));
  EXPECT_EQ(strip.role, ROLE_SYSTEM_PAGETABLIST);
  // Three and not six: the close buttons are children of their tabs, not of the strip.
  EXPECT_EQ(strip.childCount, 3);

  std::vector<AccessibleElement> tabs = Tabs();
  ASSERT_EQ(NamesOf(tabs), (Names{L"Alpha", L"Bravo", L"Charlie"}));
  for (size_t i = 0; i < tabs.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(tabs[i].role, ROLE_SYSTEM_PAGETAB);
    EXPECT_EQ(tabs[i].action, L"Switch");
    EXPECT_TRUE(tabs[i].Has(STATE_SYSTEM_FOCUSABLE));
    EXPECT_EQ(tabs[i].Has(STATE_SYSTEM_SELECTED), i == 1);
    std::vector<AccessibleElement> close = ChildrenOf(tabs[i].object);
    ASSERT_EQ(close.size(), 1u);
    EXPECT_EQ(close[0].name, L"Close " + tabs[i].name);
    EXPECT_EQ(close[0].role, ROLE_SYSTEM_PUSHBUTTON);
    EXPECT_EQ(close[0].action, L"Press");
  }

  // The strip's selection is the selected tab's object; a tab's parent is the strip.
  VARIANT selection;
  VariantInit(&selection);
  ASSERT_EQ(ClientObjectOf(strip_->hwnd())->get_accSelection(&selection), S_OK);
  ASSERT_EQ(selection.vt, VT_DISPATCH);
  test::ComPtr<IAccessible> selected;
  // QueryInterface takes a reference of its own, so clearing the variant afterwards leaves the
  // selected object usable.
  selection.pdispVal->QueryInterface(__uuidof(IAccessible), reinterpret_cast<void**>(selected.GetAddressOf()));
  VariantClear(&selection);
  EXPECT_EQ(test::Describe(selected).name, L"Bravo");
  test::ComPtr<IDispatch> parent;
  ASSERT_EQ(selected->get_accParent(parent.GetAddressOf()), S_OK);
  test::ComPtr<IAccessible> parentObject;
  parent.As(&parentObject);
  EXPECT_EQ(test::Describe(parentObject).role, ROLE_SYSTEM_PAGETABLIST);
}

TEST_F(TabStripAccessibleTest, NamesAreTheWholeCaptionsAsTheyStand) {
  strip_->AddTab(u"Beta & Gamma");
  strip_->AddTab(u"Projects of the year two thousand");
  strip_->AddTab(u"Reports and other long papers");
  strip_->SetBounds(RECT{0, 0, 200, 24});
  // Guards the test itself: if 200 pixels did not shorten this caption, the name comparison below
  // could not tell the whole caption from the drawn one.
  ASSERT_NE(strip_->TabAt(1)->Caption(), strip_->TabAt(1)->OriginalCaption()) << "the narrow strip shortens";

  std::vector<AccessibleElement> tabs = Tabs();
  EXPECT_EQ(NamesOf(tabs), (Names{L"Beta & Gamma", L"Projects of the year two thousand",
                                  L"Reports and other long papers"}));
  // The ampersand in "Beta & Gamma" is plain text and must not turn into an access key.
  EXPECT_EQ(tabs[0].shortcut, L"");

  strip_->TabAt(0)->SetFiltered(true);
  EXPECT_EQ(Tabs()[0].description, L"Filtered");
  EXPECT_EQ(Tabs()[1].description, L"");

  // A lone tab has no close button to read.
  strip_->ClearTabs();
  strip_->AddTab(u"Alone");
  ASSERT_EQ(Tabs().size(), 1u);
  EXPECT_TRUE(ChildrenOf(Tabs()[0].object).empty());
}

TEST_F(TabStripAccessibleTest, ChangesReachReadersAsEventsAndTheChildrenFollow) {
  AddThreeTabs();
  AccessibleEventLog log;
  ASSERT_TRUE(log.Hooked());
  const HWND strip = strip_->hwnd();

  strip_->SetSelectedIndex(2);
  // Events carry one-based child ids, so the tab at index 2 is child 3.
  EXPECT_TRUE(log.WaitFor(EVENT_OBJECT_SELECTION, strip, OBJID_CLIENT, 3));

  strip_->TabAt(0)->SetCaption(u"Alpha two");
  EXPECT_TRUE(log.WaitFor(EVENT_OBJECT_NAMECHANGE, strip, OBJID_CLIENT, 1));
  strip_->TabAt(1)->SetFiltered(true);
  EXPECT_TRUE(log.WaitFor(EVENT_OBJECT_STATECHANGE, strip, OBJID_CLIENT, 2));

  // Emptied before each further step, so that an event found afterwards comes from that step and
  // not from an earlier one.
  log.Clear();
  strip_->MoveSelectedTab(0);  // Charlie to the front
  EXPECT_TRUE(log.WaitFor(EVENT_OBJECT_REORDER, strip));
  EXPECT_EQ(NamesOf(Tabs()), (Names{L"Charlie", L"Alpha two", L"Bravo"}));

  log.Clear();
  strip_->DeleteTab(2);
  // Bravo stood at index 2, so the event names child 3, the place it held before it went.
  EXPECT_TRUE(log.WaitFor(EVENT_OBJECT_DESTROY, strip, OBJID_CLIENT, 3));
  EXPECT_TRUE(log.WaitFor(EVENT_OBJECT_REORDER, strip));
  EXPECT_EQ(NamesOf(Tabs()), (Names{L"Charlie", L"Alpha two"}));

  log.Clear();
  strip_->AddTab(u"Delta");
  EXPECT_TRUE(log.WaitFor(EVENT_OBJECT_CREATE, strip, OBJID_CLIENT, 3));
  // A new tab is also selected: Delta lands at index 2, so both its creation and the selection
  // name child 3.
  EXPECT_TRUE(log.WaitFor(EVENT_OBJECT_SELECTION, strip, OBJID_CLIENT, 3));
  EXPECT_EQ(NamesOf(Tabs()), (Names{L"Charlie", L"Alpha two", L"Delta"}));
}

TEST_F(TabStripAccessibleTest, ReadersSwitchAndCloseAsThePointerWould) {
  AddThreeTabs();
  std::vector<std::wstring> asked;
  strip_->OnSelectRequest = [&](TQelAeroTab& tab) { asked.push_back(L"switch " + ToWide(tab.OriginalCaption())); };
  strip_->OnCloseRequest = [&](TQelAeroTab& tab, CloseRequestSource) {
    asked.push_back(L"close " + ToWide(tab.OriginalCaption()));
  };
  std::vector<AccessibleElement> tabs = Tabs();
  ASSERT_EQ(tabs.size(), 3u);
  // CHILDID_SELF addresses the tab itself and child 1 its close button; a tab has no child 7, so
  // that call is refused and must add nothing to the list.
  EXPECT_EQ(tabs[2].object->accDoDefaultAction(test::ChildVariant(CHILDID_SELF)), S_OK);
  EXPECT_EQ(tabs[0].object->accDoDefaultAction(test::ChildVariant(1)), S_OK);
  EXPECT_EQ(tabs[0].object->accDoDefaultAction(test::ChildVariant(7)), E_INVALIDARG);
  // Waits because the requests may arrive only after accDoDefaultAction has returned.
  EXPECT_TRUE(WaitUntil([&] { return asked.size() == 2; }));
  EXPECT_EQ(asked, (Names{L"switch Charlie", L"close Alpha"}));

  // An object a reader keeps after its tab is gone answers that it is gone.
  test::ComPtr<IAccessible> kept = tabs[0].object;
  strip_->DeleteTab(0);
  BSTR name = nullptr;
  EXPECT_EQ(kept->get_accName(test::ChildVariant(CHILDID_SELF), &name), CO_E_OBJNOTCONNECTED);
  EXPECT_EQ(name, nullptr);
}

TEST_F(TabStripAccessibleTest, KeysMoveAFocusOverTheTabsThatReadersSee) {
  AddThreeTabs();
  std::vector<int> closeAsked;
  strip_->OnCloseRequest = [&](TQelAeroTab& tab, CloseRequestSource) { closeAsked.push_back(tab.Index()); };
  AccessibleEventLog log;
  SetForegroundWindow(frame_);
  // Taken before the focus arrives, as the picture to compare the focused tab with.
  const std::vector<uint32_t> unfocused = Rendered(strip_->TabAt(0)->hwnd());
  SetFocus(strip_->TabAt(0)->hwnd());
  ASSERT_EQ(GetFocus(), strip_->TabAt(0)->hwnd());
  EXPECT_NE(Rendered(strip_->TabAt(0)->hwnd()), unfocused) << "a focus rectangle shows on the tab";

  // Looks up the focus at each press, so a key goes to the tab where the one before left it.
  // SendMessageW returns only once the key is handled, so the checks can follow at once.
  auto press = [&](WPARAM key) { SendMessageW(GetFocus(), WM_KEYDOWN, key, 0); };
  press(VK_RIGHT);
  EXPECT_EQ(GetFocus(), strip_->TabAt(1)->hwnd());
  press(VK_RIGHT);
  press(VK_RIGHT);  // stays on the last tab
  EXPECT_EQ(GetFocus(), strip_->TabAt(2)->hwnd());
  // The focus event comes from the tab's own window, while selection events come from the strip's
  // window with a child id.
  EXPECT_TRUE(log.WaitFor(EVENT_OBJECT_FOCUS, strip_->TabAt(2)->hwnd()));
  std::vector<AccessibleElement> tabs = Tabs();
  EXPECT_TRUE(tabs[2].Has(STATE_SYSTEM_FOCUSED));
  EXPECT_FALSE(tabs[1].Has(STATE_SYSTEM_FOCUSED));
  EXPECT_EQ(strip_->SelectedIndex(), 1) << "moving the focus does not switch";

  press(VK_RETURN);
  EXPECT_EQ(strip_->SelectedIndex(), 2);
  EXPECT_TRUE(log.WaitFor(EVENT_OBJECT_SELECTION, strip_->hwnd(), OBJID_CLIENT, 3));
  press(VK_HOME);
  EXPECT_EQ(GetFocus(), strip_->TabAt(0)->hwnd());
  press(VK_SPACE);
  EXPECT_EQ(strip_->SelectedIndex(), 0);
  press(VK_END);
  press(VK_DELETE);
  // End moves from index 0 to 2 and Delete asks to close that tab. The single entry also shows
  // that none of the earlier keys asked for a close.
  EXPECT_EQ(closeAsked, (std::vector<int>{2}));
}

}  // namespace
}  // namespace qel
