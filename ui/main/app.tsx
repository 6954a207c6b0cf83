// The main window's root: the start-up error, an empty window while the settings load, the
// first-run onboarding, or the main frame with the editor dialog and the toast area.

import { useState } from "react";
import { api } from "../shared/api";
import { ToastHost } from "./controls/toast-host";
import { MainFrame } from "./frame/main-frame";
import type { Tab } from "./frame/rail";
import { showToast } from "./frame/show-toast";
import { StartupErrorScreen } from "./frame/startup-error-screen";
import { useMainData } from "./frame/use-main-data";
import { Onboarding } from "./onboarding/onboarding";
import { GestureEditor } from "./editor/gesture-editor";
import { GesturesScreen } from "./gestures/gestures-screen";
import type { Binding } from "../shared/records";
import { SettingsScreen } from "./settings/settings-screen";
import { StudioScreen } from "./studio/studio-screen";

export function App() {
  const data = useMainData();
  const { settings, status } = data;
  const [tab, setTab] = useState<Tab>("gestures");
  const [editorOpen, setEditorOpen] = useState(false);
  const [editorBinding, setEditorBinding] = useState<Binding | null>(null);

  if (data.startupError) return <StartupErrorScreen error={data.startupError} onRetry={data.retry} />;
  if (!settings) return <div className="h-full bg-canvas" />;

  const finishOnboarding = () =>
    data.storeSettings({ ...settings, onboarded: true }).then(
      () => {
        setTab("gestures");
        setEditorOpen(true);
      },
      () => {},
    );

  if (!settings.onboarded)
    return (
      <div className="flex h-full flex-col bg-canvas">
        <div className="drag-region h-12 shrink-0" />
        <div className="min-h-0 flex-1">
          <Onboarding status={status} hotkey={settings.hotkey} onRefreshStatus={data.loadStatus} onFinish={finishOnboarding} />
        </div>
        <ToastHost />
      </div>
    );

  const openEditor = (binding: Binding | null) => {
    setEditorBinding(binding);
    setEditorOpen(true);
  };

  return (
    <>
      <MainFrame
        tab={tab}
        onTab={setTab}
        settings={settings}
        paused={status?.paused ?? false}
        hotkeyError={status?.hotkey_error ?? null}
        onResume={() => api.setPaused(false).then(data.loadStatus, () => {})}
      >
        {tab === "gestures" && (
          <GesturesScreen
            bindings={data.bindings}
            loading={data.bindingsLoading}
            onNew={() => openEditor(null)}
            onEdit={openEditor}
            onChanged={data.loadBindings}
            onToast={showToast}
          />
        )}
        {tab === "studio" && <StudioScreen bindings={data.bindings} />}
        {tab === "settings" && (
          <SettingsScreen
            settings={settings}
            status={status}
            onSave={data.storeSettings}
            onToast={showToast}
            onRefreshStatus={data.loadStatus}
          />
        )}
      </MainFrame>
      <GestureEditor
        open={editorOpen}
        onOpenChange={setEditorOpen}
        existing={editorBinding}
        defaultThreshold={settings.threshold}
        onSaved={data.loadBindings}
      />
      <ToastHost />
    </>
  );
}
