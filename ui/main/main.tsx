import { mountPage } from "../shared/page";
import { App } from "./app";

mountPage(<App />);
