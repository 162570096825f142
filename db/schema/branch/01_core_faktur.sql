SET SESSION sql_mode = 'NO_ENGINE_SUBSTITUTION';

-- The tax-invoice number ranges the tax office allots: each valid from the
-- day it was requested to its expiry, with the last number used so far.
-- The tax-invoice file of the wholesale sales draws its numbers from them.
-- Deleting ranges resets the counter to the number after the highest one
-- left (ALTER TABLE ... AUTO_INCREMENT), the one DDL statement the program
-- issues here; scripts/db-account grants it on this table alone.
CREATE TABLE IF NOT EXISTS tm_faktur (
  NoUrut     INT         NOT NULL AUTO_INCREMENT,
  TglMinta   DATE        NULL,
  TglExpire  DATE        NULL,
  NoStart    VARCHAR(20) NULL,
  NoEnd      VARCHAR(20) NULL,
  NoTerpakai VARCHAR(20) NULL,
  Aktif      CHAR(1)     NOT NULL DEFAULT 'Y',
  PRIMARY KEY (NoUrut)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
