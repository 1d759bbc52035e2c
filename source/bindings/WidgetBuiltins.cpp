// Widget constructors, the value-editing panels and the GUI's default
// colours. A constructor makes the widget with its class's defaults, lets it
// read the attributes, files it in the widget registry and answers the
// automatic name, which scripts then place in other widgets' "children".

#include "bindings/BindingRows.h"
#include "bindings/NumberArguments.h"
#include "gui/AnimatedContainer.h"
#include "gui/Border.h"
#include "gui/Box.h"
#include "gui/CheckButton.h"
#include "gui/ClipArea.h"
#include "gui/ConfigurePanel.h"
#include "gui/DefaultColors.h"
#include "gui/DragWidget.h"
#include "gui/DrawWidget.h"
#include "gui/DropWidget.h"
#include "gui/GameEngineWidget.h"
#include "gui/Image.h"
#include "gui/Label.h"
#include "gui/Line.h"
#include "gui/LoadWidget.h"
#include "gui/MultiLine.h"
#include "gui/Page.h"
#include "gui/ParticleSystemWidget.h"
#include "gui/Popup.h"
#include "gui/PushButton.h"
#include "gui/RadioButton.h"
#include "gui/RichTextWidget.h"
#include "gui/Scaler.h"
#include "gui/Scene.h"
#include "gui/ScrimWidget.h"
#include "gui/ScrolledWindow.h"
#include "gui/ShapeWidget.h"
#include "gui/SkeletonWidget.h"
#include "gui/Slider.h"
#include "gui/SliderArrow.h"
#include "gui/SliderHandle.h"
#include "gui/SoundscapeWidget.h"
#include "gui/Spacer.h"
#include "gui/Spline2DWidget.h"
#include "gui/TabControl.h"
#include "gui/TabDivider.h"
#include "gui/TabLabelBox.h"
#include "gui/TabPanel.h"
#include "gui/TextBoxWidget.h"
#include "gui/TextEntry.h"
#include "gui/TitleBar.h"
#include "gui/Variable.h"
#include "gui/Widget.h"
#include "gui/WidgetRegistry.h"
#include "quip/Builtin.h"
#include "quip/Dictionary.h"

namespace bindings {

namespace {

using quip::Interpreter;

// The registry files the widget and hands back the name it chose; the script receives only that
// name, as a symbol, and later reaches the widget through it, for example from another widget's
// "children".
void pushRegistered(Interpreter *interpreter, GUI::Widget *widget) {
  Symbol name = GUI::WidgetRegistry::instance()->registerWidget(widget);
  interpreter->push(quip::Token(name, true));
}

// The widget reads its keys inside a scope naming its kind and name.
void constructWidget(Interpreter *interpreter, int *error, const char *message, const wchar_t *kind,
                     GUI::Widget *(*make)()) {
  // The attributes must be a dictionary; a failed type check returns before make() runs, so
  // nothing is allocated or registered.
  quip::Token attrs;
  if (!quip::popArgument(interpreter, error, message, L"attrs", quip::TYPE_DICTIONARY, attrs))
    return;
  GUI::Widget *widget = make();
  // The kind is given as the scope name, and the widget reads its attributes before it is
  // registered, so the name pushed refers to a widget that has already loaded them.
  GUI::loadWidget(*widget, attrs.dictionary(), kind);
  pushRegistered(interpreter, widget);
}

// The parts are made one by one, in this order, before the whole.
GUI::Slider *newSlider() {
  auto *handle = new GUI::SliderHandle;
  auto *backArrow = new GUI::SliderArrow;
  auto *forwardArrow = new GUI::SliderArrow;
  // The two arrows are separate objects of one class, passed back arrow first and forward arrow
  // second; each call makes fresh parts, so no two sliders share any.
  return new GUI::Slider(handle, backArrow, forwardArrow);
}

// Returns the window as a plain Widget pointer, the type constructWidget expects from make.
GUI::Widget *newScrolledWindow() {
  // Each scroll bar is a whole slider with its own handle and arrows, so one window means eight
  // new objects besides itself: two sliders, two handles and four arrows.
  GUI::Slider *first = newSlider();
  GUI::Slider *second = newSlider();
  return new GUI::ScrolledWindow(first, second);
}

GUI::Widget *newTabControl() {
  auto *labelBox = new GUI::TabLabelBox;
  auto *divider = new GUI::TabDivider;
  auto *panel = new GUI::TabPanel;
  // The label box, divider and panel are made just before the tab control and handed to it in that
  // order.
  return new GUI::TabControl(labelBox, divider, panel);
}

// Defines builtin_<script>. L"" #script turns the script name into a wide literal, so slider gives
// the kind L"slider"; the lambda captures nothing, so it converts to the plain function pointer
// constructWidget takes, and the make expression is evaluated anew on every call.
#define WIDGET_CONSTRUCTOR(script, message, make)                                                  \
  void builtin_##script(Interpreter *interpreter, int *error) {                                    \
    constructWidget(interpreter, error, message, L"" #script,                                      \
                    []() -> GUI::Widget * { return make; });                                       \
  }

// The message can differ from the script name: line reports its errors as builtin_lineWidget,
// while its kind stays L"line".
WIDGET_CONSTRUCTOR(popup, "builtin_popup", new GUI::Popup)
WIDGET_CONSTRUCTOR(dragWidget, "builtin_dragWidget", new GUI::DragWidget)
WIDGET_CONSTRUCTOR(richText, "builtin_richText", new GUI::RichTextWidget)
WIDGET_CONSTRUCTOR(skeletonWidget, "builtin_skeletonWidget", new GUI::SkeletonWidget)
WIDGET_CONSTRUCTOR(shapeWidget, "builtin_shapeWidget", new GUI::ShapeWidget)
WIDGET_CONSTRUCTOR(particleSystemWidget, "builtin_particleSystemWidget",
                   new GUI::ParticleSystemWidget)
WIDGET_CONSTRUCTOR(slider, "builtin_slider", newSlider())
WIDGET_CONSTRUCTOR(scrolledWindow, "builtin_scrolledWindow", newScrolledWindow())
WIDGET_CONSTRUCTOR(scrim, "builtin_scrim", new GUI::ScrimWidget)
WIDGET_CONSTRUCTOR(scene, "builtin_scene", new GUI::Scene)
WIDGET_CONSTRUCTOR(line, "builtin_lineWidget", new GUI::Line)
WIDGET_CONSTRUCTOR(image, "builtin_imageWidget", new GUI::Image)
WIDGET_CONSTRUCTOR(gameEngineWidget, "builtin_gameEngineWidget", new GUI::GameEngineWidget)
WIDGET_CONSTRUCTOR(dropWidget, "builtin_dropWidget", new GUI::DropWidget)
WIDGET_CONSTRUCTOR(textBox, "builtin_textBoxWidget", new GUI::TextBoxWidget)
WIDGET_CONSTRUCTOR(textEntry, "builtin_textEntryWidget", new GUI::TextEntry)
WIDGET_CONSTRUCTOR(tabControl, "builtin_tabControl", newTabControl())
WIDGET_CONSTRUCTOR(label, "builtin_labelWidget", new GUI::Label)
WIDGET_CONSTRUCTOR(variable, "builtin_variable", new GUI::Variable)
WIDGET_CONSTRUCTOR(border, "builtin_border", new GUI::Border)
WIDGET_CONSTRUCTOR(animatedContainer, "builtin_animatedContainer", new GUI::AnimatedContainer)
WIDGET_CONSTRUCTOR(multiLine, "builtin_multiLine", new GUI::MultiLine)
WIDGET_CONSTRUCTOR(drawArea, "builtin_drawWidget", new GUI::DrawWidget)
WIDGET_CONSTRUCTOR(clipArea, "builtin_clipArea", new GUI::ClipArea)
WIDGET_CONSTRUCTOR(titleBar, "builtin_titleBar", new GUI::TitleBar)
WIDGET_CONSTRUCTOR(scaler, "builtin_scalerWidget", new GUI::Scaler)
WIDGET_CONSTRUCTOR(checkButton, "builtin_checkButton", new GUI::CheckButton)
WIDGET_CONSTRUCTOR(box, "builtin_boxWidget", new GUI::Box)
WIDGET_CONSTRUCTOR(radioButton, "builtin_radioButton", new GUI::RadioButton)
WIDGET_CONSTRUCTOR(pushButton, "builtin_pushButtonWidget", new GUI::PushButton)
WIDGET_CONSTRUCTOR(spline2DWidget, "builtin_spline2DWidget", new GUI::Spline2DWidget)
WIDGET_CONSTRUCTOR(spacer, "builtin_spacer", new GUI::Spacer)
WIDGET_CONSTRUCTOR(soundscape, "builtin_soundscape", new GUI::SoundscapeWidget)
// A page made here is a widget only: the page factory never hears of it.
WIDGET_CONSTRUCTOR(page, "builtin_pageWidget", new GUI::Page)
WIDGET_CONSTRUCTOR(widget, "builtin_widget", new GUI::Widget)

#undef WIDGET_CONSTRUCTOR

void configurePanel(Interpreter *interpreter, int *error, const char *message, int count) {
  // The arguments must be a dictionary; otherwise nothing is built and nothing is pushed.
  quip::Token args;
  if (!quip::popArgument(interpreter, error, message, L"args", quip::TYPE_DICTIONARY, args))
    return;
  // The panel is a local; only its container is registered, so the script gets a name for that
  // container and none for the panel object itself.
  GUI::ConfigurePanel panel;
  {
    // The scope spans only the building and ends before the container is registered and its name
    // pushed.
    CallScope call(message);
    GUI::buildConfigureWidget(panel, args.dictionary(), count);
  }
  pushRegistered(interpreter, panel.container);
}

// The count is how many values the panel edits: one here, two and three for the vectors, four for
// the rectangle.
void builtin_configureNumber(Interpreter *interpreter, int *error) {
  configurePanel(interpreter, error, __func__, 1);
}
void builtin_configureVector2D(Interpreter *interpreter, int *error) {
  configurePanel(interpreter, error, __func__, 2);
}
void builtin_configureVector3D(Interpreter *interpreter, int *error) {
  configurePanel(interpreter, error, __func__, 3);
}
void builtin_configureRectangle(Interpreter *interpreter, int *error) {
  configurePanel(interpreter, error, __func__, 4);
}

// The colours take nothing and never fail.
#define DEFAULT_COLOR(script, member)                                                              \
  void builtin_##script(Interpreter *interpreter, int *) {                                         \
    interpreter->push(GUI::defaultColors().member.toToken());                                      \
  }

// defaultColors() is called on each call, so a script gets the colour as it stands when it asks,
// turned into a token by toToken.
DEFAULT_COLOR(defaultShadowColor, shadow)
DEFAULT_COLOR(defaultBodyColor, body)
DEFAULT_COLOR(defaultBorderMediumColor, borderMedium)
DEFAULT_COLOR(defaultBorderLightColor, borderLight)
DEFAULT_COLOR(defaultBorderDarkColor, borderDark)
DEFAULT_COLOR(defaultInteriorColor, interior)

#undef DEFAULT_COLOR

const Binding g_rows[] = {
    {L"widget", builtin_widget},
    {L"dropWidget", builtin_dropWidget},
    {L"page", builtin_page},
    {L"soundscape", builtin_soundscape},
    {L"spacer", builtin_spacer},
    {L"spline2DWidget", builtin_spline2DWidget},
    {L"pushButton", builtin_pushButton},
    {L"radioButton", builtin_radioButton},
    {L"box", builtin_box},
    {L"checkButton", builtin_checkButton},
    {L"scaler", builtin_scaler},
    {L"titleBar", builtin_titleBar},
    {L"clipArea", builtin_clipArea},
    {L"drawArea", builtin_drawArea},
    {L"multiLine", builtin_multiLine},
    {L"variable", builtin_variable},
    {L"animatedContainer", builtin_animatedContainer},
    {L"border", builtin_border},
    {L"label", builtin_label},
    {L"tabControl", builtin_tabControl},
    {L"textEntry", builtin_textEntry},
    {L"textBox", builtin_textBox},
    {L"gameEngineWidget", builtin_gameEngineWidget},
    {L"image", builtin_image},
    {L"line", builtin_line},
    {L"scene", builtin_scene},
    {L"scrim", builtin_scrim},
    {L"scrolledWindow", builtin_scrolledWindow},
    {L"slider", builtin_slider},
    {L"particleSystemWidget", builtin_particleSystemWidget},
    {L"shapeWidget", builtin_shapeWidget},
    {L"skeletonWidget", builtin_skeletonWidget},
    {L"richText", builtin_richText},
    {L"dragWidget", builtin_dragWidget},
    {L"popup", builtin_popup},
    {L"configureNumber", builtin_configureNumber},
    {L"configureVector2D", builtin_configureVector2D},
    {L"configureVector3D", builtin_configureVector3D},
    {L"configureRectangle", builtin_configureRectangle},
    {L"defaultShadowColor", builtin_defaultShadowColor},
    {L"defaultBodyColor", builtin_defaultBodyColor},
    {L"defaultBorderMediumColor", builtin_defaultBorderMediumColor},
    {L"defaultBorderLightColor", builtin_defaultBorderLightColor},
    {L"defaultBorderDarkColor", builtin_defaultBorderDarkColor},
    {L"defaultInteriorColor", builtin_defaultInteriorColor},
};

} // namespace

// Scripts see each builtin under its row's name: drawArea runs builtin_drawArea, whose kind is
// L"drawArea" and whose errors name builtin_drawWidget.
BindingRows widgetBindings() { return rowsOf(g_rows); }

} // namespace bindings
