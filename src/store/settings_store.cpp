/*
 * Reads the "settings" row of app_state and falls back to the defaults on an error, a missing row
 * or unreadable text.
 */
#include "store/settings_store.h"

#include "store/app_state.h"

namespace glidemark::store {

recognizer::Settings load_settings(Database& db) {
  auto stored = get_app_state(db, kSettingsKey);
  if (!stored || !*stored) return recognizer::default_settings();
  return recognizer::read_settings_text(**stored).value_or(recognizer::default_settings());
}

}  // namespace glidemark::store
