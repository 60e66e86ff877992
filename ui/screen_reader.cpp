/*
 * Sends one asynchronous property query over the session bus and runs the callback from the event
 * loop if the answer is true.
 */
#include "ui/screen_reader.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

namespace nimbrel {

void WhenScreenReaderRuns(QObject* context, std::function<void()> then) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return;
  QDBusMessage get =
      QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                     QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
  get << QStringLiteral("org.a11y.Status") << QStringLiteral("ScreenReaderEnabled");
  // The bus starts no service for the question: where nothing holds the
  // name there is no screen reader either.
  get.setAutoStartService(false);
  // As a child of context the watcher dies with it, so a late reply cannot reach the callback.
  auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(get), context);
  QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context,
                   [then = std::move(then)](QDBusPendingCallWatcher* call) {
                     const QDBusPendingReply<QDBusVariant> reply = *call;
                     // An unowned name gives an error reply, which holds no value to read.
                     if (!reply.isError() && reply.value().variant().toBool()) then();
                     // Deferred, because the watcher is still emitting the signal that runs this
                     // lambda.
                     call->deleteLater();
                   });
}

}  // namespace nimbrel
