/*
 * Builds configure panels: a row with a label followed by numeric text fields, each with a scaler
 * that targets it. buildConfigureRows makes the bare row. buildConfigureWidget reads a definition
 * dictionary and sets each field's name, text and tooltip and each scaler's limits.
 * addConfigureWidget adds the result to a parent. Warnings raised during reading name the panel.
 */
#include "gui/ConfigurePanel.h"

#include "gui/DictionaryRead.h"
#include "gui/Scaler.h"
#include "gui/TextEntry.h"
#include "gui/WidgetMakers.h"
#include "quip/ReadContext.h"

#include <algorithm>

namespace GUI {

namespace {

enum : uint32_t { CENTER = 3, PACK_LEFT = 4 };
constexpr float FIELD_HEIGHT = 17.0f;
constexpr float FIELD_WIDTH = 50.0f;

// A row of a label and a spacer, for the fields that follow; in the parent
// when there is one.
Widget *labeledRow(Widget *parent, const String &text) {
  // Made without a parent when building a panel; that caller adds the row itself.
  auto *row = new Widget;
  row->setLayout(PACK_LEFT, CENTER);
  row->setSpacing(10.0f, 0.0f);
  if (parent)
    parent->addChild(row);
  addLabel(row, 0, 0, SYM(L"fontSystem"), math::Color::black, text);
  addSpacer(row, math::Vector2(5.0f, 0.0f));
  return row;
}

TextEntry *addField(Widget *row, float width) {
  auto *field = new TextEntry;
  field->formattedText().format().setFont(SYM(L"fontSystem"));
  field->formattedText().format().color = math::Color::black;
  setTextFieldGeometry(field, math::Vector2(width, FIELD_HEIGHT));
  row->addChild(field);
  return field;
}

// Element i of the list under key when it has one of the type; one of
// another type is said.
const quip::Token *entry(const quip::Token *list, Symbol key, int i, quip::Type type) {
  // Casting i to unsigned makes a negative index fail the count check too.
  if (!list || uint32_t(i) >= list->array().count())
    return nullptr;
  const quip::Token &value = list->array()[uint32_t(i)];
  if (value.type() == type)
    return &value;
  warnValue(key, String::format(L"element %d is not a %ls: ", i, quip::typeName(type)) +
                     value.toReportString());
  return nullptr;
}

} // namespace

void setTextFieldGeometry(TextEntry *field, math::Vector2 size) {
  field->formattedText().format().alignment = math::Vector2(0.0f, 0.5f);
  field->setBoxSize(size);
  // The box is shifted left by 2 and up by half its height, so it is centred vertically on the
  // row, and the text is kept 4 units narrower than the box. Example: a 50 by 17 field sits at
  // (-2, -8.5) and holds text up to 46 wide.
  field->setBoxPosition(math::Vector2(-2.0f, -size.y / 2.0f));
  field->setMaxWidth(int(size.x - 4.0f));
}

void buildConfigureRows(ConfigurePanel &panel, const String &text, int count) {
  panel = ConfigurePanel();
  // A count of -1 gives no fields; a count above MAX_COMPONENTS gives MAX_COMPONENTS.
  panel.count = std::clamp(count, 0, ConfigurePanel::MAX_COMPONENTS);
  panel.container = labeledRow(nullptr, text);
  for (int i = 0; i < panel.count; ++i) {
    panel.fields[i] = addField(panel.container, FIELD_WIDTH);
    // Fields accept only digits, the point and the minus sign.
    panel.fields[i]->setFilter(new String(L"0123456789.-"));
    auto *scaler = new Scaler;
    setPushButtonLooks(scaler);
    scaler->setTarget(panel.fields[i]);
    panel.container->addChild(scaler);
    panel.scalers[i] = scaler;
    addSpacer(panel.container, math::Vector2(5.0f, 0.0f));
  }
}

void buildConfigureWidget(ConfigurePanel &panel, const quip::Dictionary &d, int count) {
  Symbol name;
  readSymbol(d, SYM(L"name"), name);
  const String scope = L"configure panel " + quip::shownName(name.text());
  // Warnings from here to the end of the function are prefixed with this panel's name.
  quip::ReadContext reading(scope);
  String tooltip, init, text;
  readString(d, SYM(L"tooltip"), tooltip);
  readString(d, SYM(L"init"), init);
  const quip::Token *names = typedValue(d, SYM(L"names"), quip::TYPE_ARRAY);
  const quip::Token *tooltips = typedValue(d, SYM(L"tooltips"), quip::TYPE_ARRAY);
  const quip::Token *inits = typedValue(d, SYM(L"inits"), quip::TYPE_ARRAY);
  math::Vector2 position;
  readShape(d, SYM(L"position"), position);
  readString(d, SYM(L"text"), text);
  float scale = 1.0f;
  readNumber(d, SYM(L"scale"), scale);
  bool editable = true;
  readTruth(d, SYM(L"editable"), editable);
  float min = 0.0f, max = 0.0f;
  bool hasMin = readNumber(d, SYM(L"min"), min);
  bool hasMax = readNumber(d, SYM(L"max"), max);
  quip::Array onEnter(0), onDown(0);
  readCode(d, SYM(L"do"), onEnter);
  readCode(d, SYM(L"onDown"), onDown);

  buildConfigureRows(panel, text, count);
  panel.container->setPosition(position);
  for (int i = 0; i < panel.count; ++i) {
    TextEntry *field = panel.fields[i];
    // A missing element, or one that is not a symbol, falls back. Example: with three fields and
    // names [a], the fields get a, then the empty symbol twice; with no names list, the first
    // field takes the name key.
    const quip::Token *value = entry(names, SYM(L"names"), i, quip::TYPE_SYMBOL);
    // One name names one field: the single name goes to the first.
    field->setName(value ? value->symbol() : i == 0 ? name : Symbol::emptySymbol());
    // Missing or ill-typed inits and tooltips elements fall back to the shared init and tooltip
    // strings.
    value = entry(inits, SYM(L"inits"), i, quip::TYPE_STRING);
    field->setText(value ? value->string() : init);
    field->setEditable(editable);
    value = entry(tooltips, SYM(L"tooltips"), i, quip::TYPE_STRING);
    field->setTooltip(value ? value->string() : tooltip);
    field->setOnEnter(onEnter);

    Scaler *scaler = panel.scalers[i];
    scaler->setScale(scale);
    // Min and max are set only when given, so otherwise the scaler keeps its own limits.
    if (hasMin)
      scaler->setMin(min);
    if (hasMax)
      scaler->setMax(max);
    scaler->setOnDown(onDown);
  }
}

void addConfigureWidget(ConfigurePanel &panel, Widget *parent, const quip::Dictionary &d,
                        int count) {
  buildConfigureWidget(panel, d, count);
  parent->addChild(panel.container);
}

TextEntry *addTextFieldRow(Widget *parent, const String &text) {
  return addField(labeledRow(parent, text), FIELD_WIDTH);
}

} // namespace GUI
