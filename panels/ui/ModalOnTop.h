#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

namespace nelvo::panels {

// Keeps a modal window above every window of the program that it blocks.
// A window that stays on top of others (a message line, the debug window)
// would cover a modal box shown after it, and its own buttons would not
// work while the box waits unseen beneath it. So while a modal window is
// up, every blocked stay-on-top window steps aside: the ones showing when
// it opens, and the ones shown while it is open. They come back once no
// modal window blocks them any more. A stay-on-top window that is modal
// itself (waiting for its answer) cannot step aside: the modal window that
// blocks it joins the stay-on-top layer instead, above it. Watches the
// whole application while it lives.
class TModalOnTop : public QObject {
  Q_OBJECT

public:
  explicit TModalOnTop(QObject* parent = nullptr);
  ~TModalOnTop() override;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void holdBlockedBy(QWidget& modal);
  void hold(QWidget& window);
  void releaseUnblocked();

  QList<QPointer<QWidget>> held_;
};

}  // namespace nelvo::panels
