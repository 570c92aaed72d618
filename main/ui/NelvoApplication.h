#pragma once

#include <QApplication>

#include <exception>
#include <functional>

namespace nelvo::main {

// The application: whatever a Qt event handler raises goes to the
// program's error handler instead of ending the program.
class NelvoApplication final : public QApplication {
public:
  using Handler = std::function<void(std::exception_ptr)>;

  NelvoApplication(int& argc, char** argv);

  void SetExceptionHandler(Handler handler) { handler_ = std::move(handler); }
  bool notify(QObject* receiver, QEvent* event) override;

private:
  Handler handler_;
};

}  // namespace nelvo::main
