// The frame shared by text fields and select boxes.
export const fieldFrame =
  "h-9 w-full rounded-[10px] border bg-canvas text-[13.5px] text-ink outline-none transition-[border-color,box-shadow] duration-150 " +
  "focus:border-accent focus:ring-3 focus:ring-accent/20 disabled:opacity-40";
