/*
 * Records the main thread's id in an atomic for on_main_thread. Hands tasks to GLib's default main
 * context as heap-held std::function objects that each run once; each source's destroy callback
 * frees its function, whether the task ran or was cancelled.
 */
#include "shell/main_thread.h"

#include <glib.h>

#include <atomic>
#include <thread>

namespace glidemark::shell {

namespace {

// Until mark_main_thread stores an id, this holds the default id, which equals no running
// thread's, so on_main_thread answers false everywhere.
std::atomic<std::thread::id> main_thread_id;

gboolean run_once(gpointer data) {
  (*static_cast<std::function<void()>*>(data))();
  // Removing the source after one run makes GLib call free_task, which deletes the function.
  return G_SOURCE_REMOVE;
}

void free_task(gpointer data) { delete static_cast<std::function<void()>*>(data); }

}  // namespace

void mark_main_thread() { main_thread_id.store(std::this_thread::get_id()); }

bool on_main_thread() { return main_thread_id.load() == std::this_thread::get_id(); }

void post_to_main_thread(std::function<void()> task) {
  // Always queued, never run on the caller's thread, whoever holds the main context now.
  g_idle_add_full(G_PRIORITY_DEFAULT, run_once, new std::function<void()>(std::move(task)),
                  free_task);
}

std::function<void()> run_on_main_thread_after(std::chrono::milliseconds delay,
                                               std::function<void()> task) {
  // The returned function removes this source by its id, and the removal frees the task through
  // free_task.
  const guint source =
      g_timeout_add_full(G_PRIORITY_LOW, static_cast<guint>(delay.count()), run_once,
                         new std::function<void()>(std::move(task)), free_task);
  return [source] { g_source_remove(source); };
}

}  // namespace glidemark::shell
