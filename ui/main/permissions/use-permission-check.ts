// "Check again" for a permission: asks the native side, which answers at once (with the state
// when granted, else with a sentence saying why not), then reads the status again. The sentence
// of the last check is shown until the state changes or another check answers.

import { useEffect, useState } from "react";
import { api } from "../../shared/api";
import { errorText } from "../../shared/errors";
import type { PermissionName, PermissionState } from "../../shared/records";
import { permissionMeaning } from "./permission-texts";

export function usePermissionCheck(which: PermissionName, access: PermissionState, onChanged: () => void) {
  const [checking, setChecking] = useState(false);
  const [answer, setAnswer] = useState<string | null>(null);
  useEffect(() => setAnswer(null), [access]);

  const check = () => {
    setChecking(true);
    api.requestPermission(which).then(
      () => {
        setChecking(false);
        setAnswer(null);
        onChanged();
      },
      (failure) => {
        setChecking(false);
        setAnswer(errorText(failure));
        onChanged();
      },
    );
  };
  return { checking, check, meaning: answer ?? permissionMeaning(which, access) };
}
