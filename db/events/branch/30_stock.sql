SET SESSION sql_mode = 'NO_ENGINE_SUBSTITUTION';

-- Applies the stock effects that the shared database queued for this
-- branch (TerapkanAntrianStock), every 5 seconds, in a transaction of its
-- own.

DELIMITER $$

CREATE OR REPLACE EVENT ev_TerapkanAntrianStock
ON SCHEDULE EVERY 5 SECOND
ON COMPLETION PRESERVE
ENABLE
DO BEGIN
  DECLARE EXIT HANDLER FOR SQLEXCEPTION ROLLBACK;
  START TRANSACTION;
  CALL TerapkanAntrianStock();
  COMMIT;
END$$

DELIMITER ;
