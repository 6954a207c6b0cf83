import { App } from "./app";
import { mountMainPage } from "./mount-main-page";

mountMainPage(<App />);
