#pragma once
// Seconds left of a wait, advanced by the frame time while it runs. The
// seconds are a double, so that a frame's time moves a wait of any length.

class Countdown {
public:
  void reset() {
    m_running = false;
    m_seconds = 0;
  }
  void set(double seconds) { m_seconds = seconds; }
  double remaining() const { return m_seconds; }
  void setRunning(bool running) { m_running = running; }
  bool isRunning() const { return m_running; }
  // Only while running and not yet run out; the result may go below 0.
  void update(float elapsedSeconds) {
    if (m_running && m_seconds > 0)
      m_seconds -= elapsedSeconds;
  }

private:
  bool m_running = false;
  double m_seconds = 0;
};
