#pragma once
// What the X server shows, for the tests that run on Xvfb with a window
// manager: one pixel of a widget on the screen, and the whole screen saved
// for a person to look at.

#include <QColor>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <QScreen>
#include <QString>
#include <QWidget>

// The colour on the screen at a point of the widget.
inline QColor ScreenPixelAt(QWidget* aWidget, QPoint aAt) {
  const QPoint g = aWidget->mapToGlobal(aAt);
  return QGuiApplication::primaryScreen()
      ->grabWindow(0, g.x(), g.y(), 1, 1)
      .toImage()
      .pixelColor(0, 0);
}

// Saves the screen as aFileName in LUMO_SCREENSHOT_DIR when that is set.
inline void SaveScreenIfAsked(const QString& aFileName) {
  const QByteArray dir = qgetenv("LUMO_SCREENSHOT_DIR");
  if (dir.isEmpty()) return;
  QDir().mkpath(QString::fromLocal8Bit(dir));
  QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromLocal8Bit(dir) + "/" +
                                                       aFileName);
}
