/*
 * Builds the shell's single WebKit context. WebKit's data and cache go in a webkit subfolder of
 * the given folders, and serve_request answers the shell's scheme from the decoded assets. The
 * scheme is marked secure and CORS-enabled, and downloads are handed to
 * save_downloads_in_download_folder. With automation on, each WebDriver session gets the product
 * name and the view to drive from heap-held hooks.
 */
#include "shell/web_context.h"

#include "shell/asset_server.h"
#include "shell/downloads.h"

namespace glidemark::shell {

namespace {

// A response's hold on the decoded file it streams.
void free_body(gpointer body) { delete static_cast<DecodedFile*>(body); }

// Answers one request of a page from the embedded files. Runs on the main thread.
void serve_request(WebKitURISchemeRequest* request, gpointer assets) {
  const char* address = webkit_uri_scheme_request_get_uri(request);
  // A null address is looked up as the empty string. When nothing is served, the request ends with
  // a GIO not-found error rather than an HTTP response.
  auto served = serve_asset(*static_cast<const DecodedAssets*>(assets),
                            path_of_address(address ? address : ""));
  if (!served) {
    GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND,
                                        "The program has no page for this address.");
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
    return;
  }
  // The body moves to the heap so that it outlives this call. The GBytes points into it and
  // deletes it through free_body once the last reference to the bytes goes.
  auto* body = new DecodedFile(std::move(served->body));
  GBytes* bytes = g_bytes_new_with_free_func((*body)->data(), (*body)->size(), free_body, body);
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  WebKitURISchemeResponse* response =
      webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(bytes)));
  webkit_uri_scheme_response_set_content_type(response, served->content_type.c_str());
  webkit_uri_scheme_response_set_status(response, static_cast<guint>(served->status), nullptr);
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Content-Type", served->content_type.c_str());
  soup_message_headers_append(headers, "Content-Security-Policy", kPagePolicy);
  // The response takes the headers.
  webkit_uri_scheme_response_set_http_headers(response, headers);
  // After finishing, the unrefs below drop only this function's own references to the response,
  // the stream and the bytes.
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
  g_bytes_unref(bytes);
}

struct AutomationHooks {
  std::string product_name;
  std::function<WebKitWebView*()> view;
};

WebKitWebView* automation_web_view(WebKitAutomationSession*, gpointer hooks) {
  return static_cast<AutomationHooks*>(hooks)->view();
}

void automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
  auto* hooks = static_cast<AutomationHooks*>(data);
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, hooks->product_name.c_str());
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  // The same hooks pointer goes to every session's create-web-view handler, so it must live as
  // long as those sessions. free_hooks deletes it only when the context's automation-started
  // handler goes.
  g_signal_connect(session, "create-web-view", G_CALLBACK(automation_web_view), hooks);
}

void free_hooks(gpointer hooks, GClosure*) { delete static_cast<AutomationHooks*>(hooks); }

}  // namespace

WebKitWebContext* create_web_context(const WebContextOptions& options,
                                     const DecodedAssets& assets) {
  // For example, a data folder D and a cache folder C give WebKit D/webkit and C/webkit.
  const std::string data = options.data_folder + "/webkit";
  const std::string cache = options.cache_folder + "/webkit";
  WebKitWebsiteDataManager* manager = webkit_website_data_manager_new(
      "base-data-directory", data.c_str(), "base-cache-directory", cache.c_str(), nullptr);
  WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(manager);
  // The context holds its own reference to the manager, so this one is dropped at once.
  g_object_unref(manager);
  // Two small local pages: no page cache or large memory caches.
  webkit_web_context_set_cache_model(context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);

  // The const is cast away only to fit gpointer, and serve_request reads the assets as const.
  // There is no destroy notify, so the caller must keep the assets alive as long as the context.
  webkit_web_context_register_uri_scheme(context, options.scheme.c_str(), serve_request,
                                         const_cast<DecodedAssets*>(&assets), nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  // Module scripts with crossorigin, dynamic imports and fetch need a secure, CORS-enabled
  // scheme.
  webkit_security_manager_register_uri_scheme_as_secure(security, options.scheme.c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, options.scheme.c_str());
  save_downloads_in_download_folder(context, options.report_download);

  if (options.automation) {
    webkit_web_context_set_automation_allowed(context, TRUE);
    // The hooks copy the product name and the view callback, so they do not depend on options
    // after this call returns.
    g_signal_connect_data(context, "automation-started", G_CALLBACK(automation_started),
                          new AutomationHooks{options.product_name, options.automation_view},
                          free_hooks, GConnectFlags{});
  }
  return context;
}

}  // namespace glidemark::shell
