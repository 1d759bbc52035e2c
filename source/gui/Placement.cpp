#include "gui/Placement.h"

#include "text/TextFormat.h"

namespace GUI {

bool Placement::operator==(const Placement &other) const {
  if (m_values.size() != other.m_values.size())
    return false;
  for (uint32_t i = 0; i < m_values.size(); ++i)
    if (!(m_values[i] == other.m_values[i]))
      return false;
  return true;
}

bool PlacementReader::take(float &value) {
  if (m_next >= m_placement.size())
    return false;
  value = m_placement[m_next++];
  return true;
}

bool PlacementReader::take(math::Vector2 &value) {
  if (m_next + 2 > m_placement.size())
    return false;
  value.x = m_placement[m_next++];
  value.y = m_placement[m_next++];
  return true;
}

bool PlacementReader::take(bool &value) {
  float taken = 0.0f;
  if (!take(taken))
    return false;
  value = taken != 0.0f;
  return true;
}

bool PlacementReader::take(int &value) {
  float taken = 0.0f;
  if (!take(taken))
    return false;
  value = int(taken);
  return true;
}

void addTextPlacement(Placement &out, const text::TextFormat &format) {
  out.add(format.scale);
  out.add(format.alignment);
  out.add(format.backgroundPosition);
  out.add(format.dropShadowPosition);
}

void takeTextPlacement(PlacementReader &in, text::TextFormat &format) {
  in.take(format.scale);
  in.take(format.alignment);
  in.take(format.backgroundPosition);
  in.take(format.dropShadowPosition);
}

} // namespace GUI
