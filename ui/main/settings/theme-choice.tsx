import { Monitor, Moon, Sun } from "lucide-react";
import type { Theme } from "../../shared/records";
import { joinClasses } from "../../shared/classes";

const choices = [
  { label: "Light", icon: Sun, value: "light" },
  { label: "Dark", icon: Moon, value: "dark" },
  { label: "Auto", icon: Monitor, value: "system" },
] as const;

/** The three-way appearance switch; the chosen one is marked pressed. */
export function ThemeChoice({ theme, onChoose }: { theme: Theme; onChoose: (theme: Theme) => void }) {
  return (
    <div role="group" aria-label="Appearance" className="flex gap-0.5 rounded-[10px] bg-hairline/6 p-0.5">
      {choices.map(({ label, icon: Icon, value }) => (
        <button
          key={value}
          type="button"
          aria-pressed={theme === value}
          onClick={() => onChoose(value)}
          className={joinClasses(
            "inline-flex h-7 items-center gap-1.5 rounded-lg px-2.5 text-[12.5px] font-medium text-muted transition-colors duration-150 hover:text-ink",
            theme === value && "bg-card text-ink shadow-sm",
          )}
        >
          <Icon aria-hidden size={14} />
          {label}
        </button>
      ))}
    </div>
  );
}
