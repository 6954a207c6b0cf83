import { mountPage } from "../shared/page";
import { HudApp } from "./hud-app";

mountPage(<HudApp />);
