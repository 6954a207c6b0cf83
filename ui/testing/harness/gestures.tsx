// Test page for the gestures screen and the gesture editor, held the way the main window holds
// them: the list loaded with list_bindings and reloaded after every change, the editor opened
// for a new gesture or a card's binding, and the toast area.

import { useEffect, useState } from "react";
import { toast } from "sonner";
import { ToastHost } from "../../main/controls/toast-host";
import { GestureEditor } from "../../main/editor/gesture-editor";
import { GesturesScreen } from "../../main/gestures/gestures-screen";
import { api } from "../../shared/api";
import { errorText } from "../../shared/errors";
import { mountMainPage } from "../../main/mount-main-page";
import type { Binding } from "../../shared/records";
import { applyTheme } from "../../shared/theme";

window.__gesturesPage = { applyTheme };
declare global {
  interface Window {
    __gesturesPage: { applyTheme: typeof applyTheme };
  }
}

function GesturesPage() {
  const [bindings, setBindings] = useState<Binding[]>([]);
  const [loading, setLoading] = useState(true);
  const [editor, setEditor] = useState<{ open: boolean; binding: Binding | null }>({ open: false, binding: null });

  const load = () =>
    api.listBindings().then(
      (list) => {
        setBindings(list);
        setLoading(false);
      },
      (failure) => {
        toast.error(errorText(failure));
        setLoading(false);
      },
    );
  useEffect(() => {
    load();
  }, []);

  return (
    <div className="mx-auto max-w-[880px] px-10 py-8">
      <GesturesScreen
        bindings={bindings}
        loading={loading}
        onNew={() => setEditor({ open: true, binding: null })}
        onEdit={(binding) => setEditor({ open: true, binding })}
        onChanged={load}
        onToast={(text, kind) => (kind === "error" ? toast.error(text) : toast.success(text))}
      />
      <GestureEditor
        open={editor.open}
        onOpenChange={(open) => setEditor((e) => ({ ...e, open }))}
        existing={editor.binding}
        defaultThreshold={0.72}
        onSaved={load}
      />
      <ToastHost />
    </div>
  );
}

mountMainPage(<GesturesPage />);
